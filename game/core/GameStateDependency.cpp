/*
 * Connects a component's virtual state callbacks to the controller's events. Start registers
 * lambdas that capture this, so OnDestroy has to take them out before the component goes away.
 * _subscribedTo links the two by recording which controller holds the lambdas.
 */
#include "core/GameStateDependency.h"

#include "core/GameStateController.h"
#include "engine/storage/log.h"

namespace Corvane::GameStatesFactory {

void GameStateDependency::Start() {
    GameStateController* c = GameStateController::Instance;
    // The controller must have published Instance by now. There is no second try: a component that
    // starts too early stays unsubscribed, and its OnDestroy has nothing to remove.
    if (!c) {
        engine::Debug::LogWarning("A game state listener started without a GameStateController; it will not follow the state");
        return;
    }
    _subscribedTo = c;
    // Slot numbers identify each listener, so removal takes exactly these.
    c->OnGameStateChange.AddListener([this](GameStates s) { OnStateChangeCallback(s); }, this, 1);
    // On a change to PAUSE a component gets OnStateChangeCallback(PAUSE) and then
    // OnStateChangePauseCallback, because the controller raises the general event first.
    c->OnGameStateChangeMainMenu.AddListener([this] { OnStateChangeMainMenuCallback(); }, this, 2);
    c->OnGameStateChangePlaying.AddListener([this] { OnStateChangePlayingCallback(); }, this, 3);
    c->OnGameStateChangeLevelComplete.AddListener([this] { OnStateChangeLevelCompleteCallback(); }, this, 4);
    c->OnGameStateChangeLevelFail.AddListener([this] { OnStateChangeLevelFailCallback(); }, this, 5);
    c->OnGameStateChangeFinalMomentum.AddListener([this] { OnStateChangeFinalMomentumCallback(); }, this, 6);
    c->OnGameStateChangePause.AddListener([this] { OnStateChangePauseCallback(); }, this, 7);
    c->OnGameStateChangeSettings.AddListener([this] { OnStateChangeSettingsCallback(); }, this, 8);
    c->OnGameStateChangeTutorial.AddListener([this] { OnStateChangeTutorial(); }, this, 9);
    c->OnGameStateChangeSceneIntro.AddListener([this] { OnStateChangeSceneIntro(); }, this, 10);
    c->OnGameStateChangeSceneEnding.AddListener([this] { OnStateChangeSceneEnding(); }, this, 11);
}

void GameStateDependency::OnDestroy() {
    GameStateController* c = _subscribedTo;
    // Cleared before the check, so IsSubscribed turns false on every path and a second call does
    // nothing.
    _subscribedTo = nullptr;
    // A controller that is gone (or replaced by a newer scene's) is not touched.
    if (!c || c != GameStateController::Instance) return;
    // A slot number here has to match the one in Start, or the lambda would outlive the component
    // it captured.
    c->OnGameStateChange.RemoveListener(this, 1);
    c->OnGameStateChangeMainMenu.RemoveListener(this, 2);
    c->OnGameStateChangePlaying.RemoveListener(this, 3);
    c->OnGameStateChangeLevelComplete.RemoveListener(this, 4);
    c->OnGameStateChangeLevelFail.RemoveListener(this, 5);
    c->OnGameStateChangeFinalMomentum.RemoveListener(this, 6);
    c->OnGameStateChangePause.RemoveListener(this, 7);
    c->OnGameStateChangeSettings.RemoveListener(this, 8);
    c->OnGameStateChangeTutorial.RemoveListener(this, 9);
    c->OnGameStateChangeSceneIntro.RemoveListener(this, 10);
    c->OnGameStateChangeSceneEnding.RemoveListener(this, 11);
}

}  // namespace Corvane::GameStatesFactory
