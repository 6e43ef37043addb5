/*
 * Switches between the settings panels by hiding all of them and then showing one, so two of the
 * main and sub-panels are never left open together by a button. Opening hides the playing canvas
 * and enters SETTINGS; closing shows the canvas again and either returns to PLAYING or, when
 * ReloadTheScene was set, hands over to LevelManager. The reset confirmation is the exception: it
 * is laid over whatever panel is open, and only its confirmed answer clears the progress and loads
 * the scene.
 */
#include "ui/SettingsPanelController.h"

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/scene/scene_manager.h"
#include "levels/LevelManager.h"
#include "persistence/SaveLoadController.h"
#include "ui/CameraSettings.h"

namespace {
using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;

void SetActive(engine::Object* o, bool on) {
    // The panels are raw pointers, so both a field that was never set and an object already marked
    // destroyed are skipped.
    if (o && !o->IsDestroyed()) o->SetActive(on);
}
bool Shown(const engine::Object* o) { return o && !o->IsDestroyed() && o->activeSelf(); }
}  // namespace

void SettingsPanelController::DisableAllPanels() {
    SetActive(ResetGameConfirmPanel, false);
    SetActive(SettingsPanel, false);
    SetActive(CameraSettingsPanel, false);
    SetActive(ControlSettingsPanel, false);
}

void SettingsPanelController::ShowOnly(engine::Object* panel) {
    DisableAllPanels();
    SetActive(panel, true);
}

engine::Object* SettingsPanelController::OpenPanel() const {
    // The reset confirmation is not looked at, so while it is up the panel beneath it is still the
    // one reported.
    for (engine::Object* o : {SettingsPanel, CameraSettingsPanel, ControlSettingsPanel})
        if (Shown(o)) return o;
    return nullptr;
}

void SettingsPanelController::OnSettingsButtonClicked() {
    DisableAllPanels();
    SetActive(GamePlayCanvas, false);
    SetActive(SettingsPanel, true);
    GameStateAdapter.ChangeGameState(GameStates::SETTINGS);
}

void SettingsPanelController::OnCameraSettingsButtonClicked() { ShowOnly(CameraSettingsPanel); }

void SettingsPanelController::OnControlSettingsButtonClicked() { ShowOnly(ControlSettingsPanel); }

void SettingsPanelController::OnCameraSettingsPanelClosed() { ShowOnly(SettingsPanel); }

void SettingsPanelController::OnControllSettingsPanelClosed() { ShowOnly(SettingsPanel); }

void SettingsPanelController::OnSettingsButtonClosed() {
    DisableAllPanels();
    SetActive(GamePlayCanvas, true);
    if (!ReloadTheScene) {
        GameStateAdapter.ChangeGameState(GameStates::PLAYING);
        return;
    }
    // Cleared before the load, so that one edit causes one reload and a later close returns to
    // PLAYING.
    ReloadTheScene = false;
    if (LevelManager::Instance) LevelManager::Instance->LoadLevelManually(-1);
}

void SettingsPanelController::OnCameraSettingsResetButtonClicked() {
    if (!CameraSettings) return;
    CameraSettings->ResetCameraSettings();
    // The reset values are applied to the camera only after they have been restored.
    CameraSettings->SetCameraValues();
}

// Does not go through ShowOnly, so the panel beneath stays active and cancelling simply uncovers
// it.
void SettingsPanelController::OnResetGameAsked() { SetActive(ResetGameConfirmPanel, true); }

void SettingsPanelController::OnResetGameCancelled() { SetActive(ResetGameConfirmPanel, false); }

void SettingsPanelController::OnResetGameButtonClicked() {
    DisableAllPanels();
    if (CameraSettings) CameraSettings->ResetCameraSettings();
    if (SaveLoadController::Instance) SaveLoadController::Instance->ResetAllProgress();
    if (CameraSettings) CameraSettings->SetCameraValues();
    engine::SceneManager::LoadScene("GameScene");
}
