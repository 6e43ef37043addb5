// GameStateDataScriptable: the state asset. It outlives scenes and lives for
// the whole process; its CurrentGameState is the only store of the current
// state. The game scene's GameStateController refers to Asset().
#pragma once

#include "core/GameStateFactory.h"

namespace Corvane::GameStatesFactory {

class GameStateDataScriptable {
public:
    using GameStates = GameStateFactory::GameStates;

    /// The state before the last change.
    GameStates PrevGameState = GameStates::MAIN_MENU;
    /// The current state (authored start value: MAIN_MENU).
    GameStates CurrentGameState = GameStates::MAIN_MENU;
    /// The state TestState() enters (an editor hook).
    GameStates TestGameState = GameStates::MAIN_MENU;

    /// PrevGameState <- CurrentGameState, then CurrentGameState <- state.
    void ChangeState(GameStates state);
    /// Changes the game to TestGameState the normal way (through the registry).
    void TestState();

    /// The process-wide asset. Reset to its authored values by ResetGameStatics.
    static GameStateDataScriptable& Asset();
    static void ResetAsset();
};

}  // namespace Corvane::GameStatesFactory
