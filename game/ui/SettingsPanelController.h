// SettingsPanelController: the settings panels of the playing screen — the main
// panel (the "Audio" and "Vibration" toggles, the reset-game button and, in a
// development build, the level field and the buttons of the two sub-panels), the
// camera sub-panel and the control sub-panel.
//
// While any panel is open the game is in SETTINGS (the board, the pan and the
// boosters ignore the pointer) and the playing screen is hidden. Closing the main
// panel returns to PLAYING, or, after the level field was edited (ReloadTheScene),
// saves the typed level and loads the game scene again at it.
//
// The reset-game button only asks (ResetGameConfirmPanel); its confirmation resets
// every progress and loads the game scene afresh.
#pragma once

#include "core/GameStateAdapter.h"
#include "engine/scene/component.h"

namespace engine {
class Object;
}
class CameraSettings;

class SettingsPanelController : public engine::Component {
public:
    engine::Object* GamePlayCanvas = nullptr;
    engine::Object* SettingsPanel = nullptr;
    engine::Object* CameraSettingsPanel = nullptr;
    engine::Object* ControlSettingsPanel = nullptr;
    ::CameraSettings* CameraSettings = nullptr;
    /// Set when the level field was edited: closing then reloads at the level typed.
    bool ReloadTheScene = false;
    ::GameStateAdapter GameStateAdapter;
    /// The question the reset-game button asks before anything is lost.
    engine::Object* ResetGameConfirmPanel = nullptr;

    void OnSettingsButtonClicked();
    void OnSettingsButtonClosed();
    void OnCameraSettingsButtonClicked();
    void OnCameraSettingsPanelClosed();
    void OnCameraSettingsResetButtonClicked();
    void OnControlSettingsButtonClicked();
    void OnControllSettingsPanelClosed();
    /// The confirmed reset: a fresh record with the camera defaults, saved; the
    /// preference store cleared; the game scene loaded afresh.
    void OnResetGameButtonClicked();
    /// The reset-game button: shows the confirmation.
    void OnResetGameAsked();
    /// The confirmation's cancel: hides it, nothing is reset.
    void OnResetGameCancelled();
    /// Hides the three panels (and the confirmation).
    void DisableAllPanels();

    /// The open panel ("SettingsPanel", "CameraSettingsPanel", "ControlSettingsPanel"), or nullptr.
    engine::Object* OpenPanel() const;

private:
    /// The panels hidden, then `panel` shown.
    void ShowOnly(engine::Object* panel);
};
