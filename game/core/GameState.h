// GameState: the state objects of the state machine.
//
// A state object has no data: MyState names its value and ChangeGameState()
// hands that value to GameStateController::Instance, which records the change
// and raises the events. The nine framework states live here; the tenth,
// GameStateFinalMomentum, is a game class at global scope
// (core/GameStateFinalMomentum.h) and is registered like the others.
#pragma once

#include "core/GameStateFactory.h"

namespace Corvane::GameStatesFactory {

class GameState {
public:
    virtual ~GameState() = default;
    virtual GameStateFactory::GameStates MyState() const = 0;
    /// Announces MyState through GameStateController::Instance (a log line and
    /// nothing else when no controller exists).
    virtual void ChangeGameState();

protected:
    GameState() = default;
};

#define COINSTACK_GAME_STATE_CLASS(Name, Value)                                          \
    class Name : public GameState {                                                      \
    public:                                                                              \
        Name() = default;                                                                \
        GameStateFactory::GameStates MyState() const override {                          \
            return GameStateFactory::GameStates::Value;                                  \
        }                                                                                \
    };

COINSTACK_GAME_STATE_CLASS(GameStateMainMenu, MAIN_MENU)
COINSTACK_GAME_STATE_CLASS(GameStatePlaying, PLAYING)
COINSTACK_GAME_STATE_CLASS(GameStatePause, PAUSE)
COINSTACK_GAME_STATE_CLASS(GameStateSettings, SETTINGS)
COINSTACK_GAME_STATE_CLASS(GameStateLevelComplete, LEVEL_COMPLETE)
COINSTACK_GAME_STATE_CLASS(GameStateLevelFail, LEVEL_FAIL)
COINSTACK_GAME_STATE_CLASS(GameStateTutorial, TUTORIAL)
COINSTACK_GAME_STATE_CLASS(GameStateSceneIntro, SCENE_INTRO)
COINSTACK_GAME_STATE_CLASS(GameStateSceneEnding, SCENE_ENDING)

}  // namespace Corvane::GameStatesFactory
