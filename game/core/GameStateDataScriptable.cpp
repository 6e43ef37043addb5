/*
 * Stores the current and previous state: ChangeState only records, while TestState takes the full
 * route through registry and controller.
 */
#include "core/GameStateDataScriptable.h"

#include "core/GameState.h"

namespace Corvane::GameStatesFactory {

void GameStateDataScriptable::ChangeState(GameStates state) {
    PrevGameState = CurrentGameState;
    CurrentGameState = state;
}

void GameStateDataScriptable::TestState() {
    if (auto s = GameStateFactory::GetGameState(TestGameState)) s->ChangeGameState();
}

GameStateDataScriptable& GameStateDataScriptable::Asset() {
    static GameStateDataScriptable asset;
    return asset;
}

// Assigns in place, so pointers to the asset stay valid.
void GameStateDataScriptable::ResetAsset() { Asset() = GameStateDataScriptable{}; }

}  // namespace Corvane::GameStatesFactory
