/*
 * Passes the click on to the level manager; without one, nothing happens.
 */
#include "ui/StageCompleteController.h"

#include "levels/LevelManager.h"

void StageCompleteController::OnLevelCompleteNextButtonClicked() {
    if (LevelManager::Instance) LevelManager::Instance->NextLevel();
}
