// GameStateDependency: base of every component that follows the game state.
//
// Before its first frame it adds eleven listeners to GameStateController::
// Instance (the general event first, then the ten per-state events in the
// order below); when destroyed it removes them again, but only from the
// controller it subscribed to and only while that controller is still the
// live one (a controller destroyed first is never touched). A derived class
// overrides only the callbacks it needs; one with first-frame or destruction
// work of its own calls GameStateDependency::Start() / OnDestroy() first.
//
// Callbacks also reach inactive objects (the screen switches rely on it).
#pragma once

#include "core/GameStateFactory.h"
#include "engine/scene/component.h"

namespace Corvane::GameStatesFactory {

class GameStateController;

class GameStateDependency : public engine::Component {
public:
    using GameStates = GameStateFactory::GameStates;

    virtual void OnStateChangeCallback(GameStates /*state*/) {}
    virtual void OnStateChangeMainMenuCallback() {}
    virtual void OnStateChangePlayingCallback() {}
    virtual void OnStateChangeLevelCompleteCallback() {}
    virtual void OnStateChangeLevelFailCallback() {}
    virtual void OnStateChangeFinalMomentumCallback() {}
    virtual void OnStateChangePauseCallback() {}
    virtual void OnStateChangeSettingsCallback() {}
    virtual void OnStateChangeTutorial() {}
    virtual void OnStateChangeSceneIntro() {}
    virtual void OnStateChangeSceneEnding() {}

    /// Subscribes the eleven callbacks (see the header comment).
    void Start() override;
    /// Removes them from the controller they were added to, if it still lives.
    void OnDestroy() override;

    /// True between a successful subscription and the removal.
    bool IsSubscribed() const { return _subscribedTo != nullptr; }

private:
    GameStateController* _subscribedTo = nullptr;
};

}  // namespace Corvane::GameStatesFactory
