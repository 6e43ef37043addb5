#include "core/SceneResetController.h"

#include "engine/storage/log.h"
#include "levels/LevelManager.h"

void SceneResetController::OnSceneReset() {
    // A subclass that forgot its override is reported at every reset; the
    // remaining reset listeners still run.
    engine::Debug::LogError("Not Implemented");
}

void SceneResetController::Start() {
    GameStateDependency::Start();
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;  // small scenes without levels: nothing resets them
    _resetSource = lm;
    lm->OnResetScene.AddListener([this] { OnSceneReset(); }, this, 12);
}

void SceneResetController::OnDestroy() {
    GameStateDependency::OnDestroy();
    LevelManager* lm = _resetSource;
    _resetSource = nullptr;
    if (lm && lm == LevelManager::Instance) lm->OnResetScene.RemoveListener(this, 12);
}
