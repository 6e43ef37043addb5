// SceneResetController: a state listener that also follows the level manager's
// scene reset (LevelManager::OnResetScene, raised after every level (re)load).
// Subclasses override OnSceneReset; the base version logs "Not Implemented".
#pragma once

#include "core/GameStateDependency.h"

class LevelManager;

class SceneResetController : public Corvane::GameStatesFactory::GameStateDependency {
public:
    /// Called at every scene reset. The base logs the error "Not Implemented".
    virtual void OnSceneReset();

    /// The state subscription, then OnSceneReset on LevelManager::Instance (if any).
    void Start() override;
    /// The state removal, then the reset listener's removal (only from a live manager).
    void OnDestroy() override;

private:
    LevelManager* _resetSource = nullptr;
};
