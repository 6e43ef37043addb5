// GameState: a state object hands its value to the controller.
#include "core/GameState.h"

#include "core/GameStateController.h"
#include "engine/storage/log.h"

namespace Corvane::GameStatesFactory {

void GameState::ChangeGameState() {
    if (!GameStateController::Instance) {
        engine::Debug::LogWarning("Game state change to " + ToString(MyState()) +
                                  " ignored: there is no GameStateController in the scene");
        return;
    }
    GameStateController::Instance->InvokeOnGameStateChange(MyState());
}

}  // namespace Corvane::GameStatesFactory
