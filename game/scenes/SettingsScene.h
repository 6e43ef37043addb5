// Settings part of the game scene: the gear button of the playing screen
// (SettingsPanelButton) and the settings panels it opens, on their own canvas
// (SettingsCanvas, order 25: over the screens, the tutorial and the flying cash,
// under the debug objects).
//
//   SettingsPanel         "Audio" / "Vibration" toggles, ResetGameButton (asks first:
//                         ResetGameConfirm / ResetGameCancel), SettingsPanelClose; in a
//                         development build also LevelNumberField,
//                         CameraSettingsButton and ControlSettingsButton
//   CameraSettingsPanel   CameraPosX … CameraRotZ, CameraSettingsReset, CameraSettingsClose
//   ControlSettingsPanel  the gameplay sliders, ControlSettingsReset, ControlSettingsClose
//
// Each slider row NAME is an object "NAMERow" holding the SliderBinder, the texts
// "NAMEName" and "NAMEValue" and the slider "NAME"; its range is a scene value
// (kSliderRanges). Built after the HUD and the cameras, which it binds to.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace ui {

inline constexpr const char* kSettingsCanvasName = "SettingsCanvas";
inline constexpr const char* kSettingsPanelButtonName = "SettingsPanelButton";
inline constexpr const char* kSettingsPanelName = "SettingsPanel";
inline constexpr const char* kCameraSettingsPanelName = "CameraSettingsPanel";
inline constexpr const char* kControlSettingsPanelName = "ControlSettingsPanel";
inline constexpr const char* kAudioToggleName = "AudioToggle";
inline constexpr const char* kVibrationToggleName = "VibrationToggle";
inline constexpr const char* kLevelNumberFieldName = "LevelNumberField";

/// One slider of the panels: its name and range (minimum, maximum, whole numbers).
struct SliderRange {
    const char* name;
    float min, max;
    bool whole;
};
/// Every slider of the panels with its range.
extern const SliderRange kSliderRanges[15];

/// Builds the gear button and the settings panels (called by the game scene builder).
void BuildSettingsObjects();

/// Adds the commands `slider`, `toggle`, `type` and the dump key `settings`.
void RegisterSettingsScript();
void DumpSettings(nlohmann::json& state);

}  // namespace ui
