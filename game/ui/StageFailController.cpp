/*
 * Leaves the restart to the level manager; without one, the click does nothing.
 */
#include "ui/StageFailController.h"

#include "levels/LevelManager.h"

void StageFailController::OnLevelFailRetryButtonClicked() {
    if (LevelManager::Instance) LevelManager::Instance->RetryLevel();
}
