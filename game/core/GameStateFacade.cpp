/*
 * Reads go straight to the state asset, while a change builds a short-lived state object that
 * announces itself through the controller. Without a controller, reads still work but a change is
 * only logged.
 */
#include "core/GameStateFacade.h"

#include "core/GameState.h"
#include "core/GameStateController.h"

namespace Corvane::GameStatesFactory {

namespace {
GameStateDataScriptable& Data() {
    auto* c = GameStateController::Instance;
    return (c && c->GameStateData) ? *c->GameStateData : GameStateDataScriptable::Asset();
}
}  // namespace

GameStateFactory::GameStates GameStateFacade::GetCurrentGameState() { return Data().CurrentGameState; }

void GameStateFacade::ChangeGameState(GameStateFactory::GameStates newState) {
    // A value with no registered class yields null and the request is dropped.
    if (auto s = GameStateFactory::GetGameState(newState)) s->ChangeGameState();
}

bool GameStateFacade::CheckGameState(GameStateFactory::GameStates checkedState) {
    return checkedState == Data().CurrentGameState;
}

}  // namespace Corvane::GameStatesFactory
