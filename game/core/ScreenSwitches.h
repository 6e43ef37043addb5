// The four screen switches. Each sits on the scene object it shows: the
// object is hidden on every state change and shown again by its own state's
// callback, so it is active exactly while the game is in that state.
#pragma once

#include "core/GameStateDependency.h"

class MainMenu : public Corvane::GameStatesFactory::GameStateDependency {
public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeMainMenuCallback() override;
};

class Playing : public Corvane::GameStatesFactory::GameStateDependency {
public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangePlayingCallback() override;
};

class LevelComplete : public Corvane::GameStatesFactory::GameStateDependency {
public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeLevelCompleteCallback() override;
};

class LevelFail : public Corvane::GameStatesFactory::GameStateDependency {
public:
    void OnStateChangeCallback(GameStates state) override;
    void OnStateChangeLevelFailCallback() override;
};
