/*
 * Traces the game flow in the development log: each callback writes one fixed line and changes no
 * state, so the log shows the order in which the callbacks arrived.
 */
#include "core/PlayerController.h"

#include "services/LogManager.h"

// Replaces the base version, which would log an error at every reset; SceneResetController::Start
// registers the listener that leads here.
void PlayerController::OnSceneReset() { LogManager::DebugLog("Player is being Resetting"); }
void PlayerController::OnStateChangeMainMenuCallback() { LogManager::DebugLog("Player main menu state"); }
void PlayerController::OnStateChangePlayingCallback() { LogManager::DebugLog("Player playing state"); }
void PlayerController::OnStateChangeLevelCompleteCallback() { LogManager::DebugLog("Player level complete state"); }
void PlayerController::OnStateChangeLevelFailCallback() { LogManager::DebugLog("Player level fail state"); }
void PlayerController::OnStateChangeTutorial() { LogManager::DebugLog("Player Tutorial state"); }
void PlayerController::OnStateChangePauseCallback() { LogManager::DebugLog("Player Pause state"); }
void PlayerController::OnStateChangeSceneEnding() { LogManager::DebugLog("Player SceneEnding state"); }
void PlayerController::OnStateChangeSceneIntro() { LogManager::DebugLog("Player Intro state"); }

void PlayerController::InputInterpreter(engine::Vec3, engine::Vec3, engine::Vec3, engine::TouchPhase) {}
