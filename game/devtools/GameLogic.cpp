/*
 * Moves the game between states by two routes: state objects fetched from the registry, and a
 * facade. Start has to run before Update, because the SPACE branch dereferences the facade created
 * there.
 */
#include "devtools/GameLogic.h"

#include "core/GameState.h"
#include "core/GameStateFacade.h"
#include "engine/input/input.h"
#include "engine/storage/log.h"

using Corvane::GameStatesFactory::GameStateFactory;
using GameStates = GameStateFactory::GameStates;

namespace {
void EnterThroughRegistry(GameStates s) {
    // When the registry returns no state object, the request is dropped and nothing changes.
    if (auto state = GameStateFactory::GetGameState(s)) state->ChangeGameState();
}
}  // namespace

void GameLogic::Start() {
    EnterThroughRegistry(GameStates::MAIN_MENU);
    GameStateFacade = std::make_unique<Corvane::GameStatesFactory::GameStateFacade>();
}

void GameLogic::Update() {
    using engine::Input;
    if (Input::GetKeyDown("A")) {
        EnterThroughRegistry(GameStates::MAIN_MENU);
    } else if (Input::GetKeyDown("B")) {
        EnterThroughRegistry(GameStates::PLAYING);
    } else if (Input::GetKeyDown("C")) {
        EnterThroughRegistry(GameStates::LEVEL_COMPLETE);
    } else if (Input::GetKeyDown("D")) {
        EnterThroughRegistry(GameStates::LEVEL_FAIL);
    } else if (Input::GetKeyDown("SPACE")) {
        // Logged before the change, so the line names the state being left.
        engine::Debug::Log(Corvane::GameStatesFactory::ToString(GameStateFacade->GetCurrentGameState()));
        GameStateFacade->ChangeGameState(GameStates::PLAYING);
    }
}
