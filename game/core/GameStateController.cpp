// GameStateController: record the change, then raise general and per-state events.
#include "core/GameStateController.h"

#include "engine/storage/log.h"

namespace Corvane::GameStatesFactory {

void GameStateController::Awake() {
    Instance = this;
    if (!GameStateData) {
        engine::Debug::LogWarning("GameStateController has no state asset; using the shared one");
        GameStateData = &GameStateDataScriptable::Asset();
    }
}

void GameStateController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

engine::Event<>* GameStateController::EventOf(GameStates state) {
    switch (state) {
        case GameStates::MAIN_MENU: return &OnGameStateChangeMainMenu;
        case GameStates::PLAYING: return &OnGameStateChangePlaying;
        case GameStates::PAUSE: return &OnGameStateChangePause;
        case GameStates::SETTINGS: return &OnGameStateChangeSettings;
        case GameStates::LEVEL_COMPLETE: return &OnGameStateChangeLevelComplete;
        case GameStates::LEVEL_FAIL: return &OnGameStateChangeLevelFail;
        case GameStates::FINAL_MOMENTUM: return &OnGameStateChangeFinalMomentum;
        case GameStates::TUTORIAL: return &OnGameStateChangeTutorial;
        case GameStates::SCENE_INTRO: return &OnGameStateChangeSceneIntro;
        case GameStates::SCENE_ENDING: return &OnGameStateChangeSceneEnding;
    }
    return nullptr;
}

void GameStateController::InvokeOnGameStateChange(GameStates state) {
    // 1. The asset first: listeners read the new state while they run.
    GameStateData->ChangeState(state);
    // 2. Every general listener runs before 3. any per-state listener, which is
    //    what lets a screen hide on every change and show itself on its own state.
    OnGameStateChange.Invoke(state);
    if (engine::Event<>* e = EventOf(state)) e->Invoke();
}

}  // namespace Corvane::GameStatesFactory
