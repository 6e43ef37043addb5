/*
 * Publishes itself in Awake, enters MAIN_MENU in Start and withdraws only its own pointer.
 */
#include "core/GameStateManager.h"

void GameStateManager::Awake() { Instance = this; }

void GameStateManager::Start() { ChangeState(GameStates::MAIN_MENU); }

void GameStateManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
