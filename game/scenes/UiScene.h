// UI part of the game scene (the HUD): the four screens, the goal bar and the
// stage-complete pop-up, the money counter and its flying cash, the tester
// panel with the refill toggle, and the managers that drive them
// (TargetManager, MoneyManager, UIManager, MyUiManager and the two end-screen
// controllers).
//
// Canvases (reference 1080 x 1920, canvas units, y up); the HUD's groups are placed
// by the layout rule (ui/HudLayout.h, ui/HudPlacer.h):
//   MainMenuCanvas       (order 5)  the caption band's title and "Tap to play"; lets presses through
//   GamePlayCanvas       (order 0)  the groups: top buttons (haptics, sound, restart), money
//                                   counter with the gear (and the tester button), header
//                                   (level and stage), goal bar with its progress line, and
//                                   the merge and booster rows the board and goals parts fill
//   StageCompleteCanvas  (order 6)  NextButton
//   StageFailCanvas      (order 6)  RetryButton
//   GoalPopupCanvas      (order 10) the stage-complete backdrop and reward pop-up
//   FxCanvas             (order 20) flying cash
// Pool kinds registered here: "targetCoin" (goal-bar entries) and "cash".
#pragma once

#include <string>

#include "engine/core/math.h"
#include "ui/HudLayout.h"

namespace engine {
class Object;
}

namespace ui {

// ---- object names scripts and the window use (and kGamePlayCanvasName, ui/HudLayout.h) ----
inline constexpr const char* kMainMenuCanvasName = "MainMenuCanvas";
inline constexpr const char* kStageCompleteCanvasName = "StageCompleteCanvas";
inline constexpr const char* kStageFailCanvasName = "StageFailCanvas";
inline constexpr const char* kGoalPopupCanvasName = "GoalPopupCanvas";
inline constexpr const char* kFxCanvasName = "FxCanvas";
inline constexpr const char* kContinueButtonName = "ContinueButton";
inline constexpr const char* kReloadButtonName = "ReloadButton";
inline constexpr const char* kHapticButtonName = "HapticButton";
inline constexpr const char* kSoundButtonName = "SoundButton";
inline constexpr const char* kSettingsButtonName = "SettingsButton";
inline constexpr const char* kSettingsCrossName = "SettingsCross";
inline constexpr const char* kResetProgressButtonName = "ResetProgressButton";
inline constexpr const char* kNextButtonName = "NextButton";
inline constexpr const char* kRetryButtonName = "RetryButton";
inline constexpr const char* kWinButtonName = "WinButton";
inline constexpr const char* kFailButtonName = "FailButton";
inline constexpr const char* kRefillToggleName = "RefillToggle";
inline constexpr const char* kTesterPanelName = "MySettingsPanel";
inline constexpr const char* kPopUpName = "GoalPopUp";
inline constexpr const char* kGoalProgressName = "GoalProgress";

/// Where the money group's parts sit (HUD units from its centre): 0 the money
/// counter, 1 the settings gear.
engine::Vec2 MoneyGearPosition(int which);
/// Where the debug corner's parts sit (HUD units from its centre): 0 the frame-rate
/// counter, 1 the debug console's button, 2 the tester's button.
engine::Vec2 DebugCornerPosition(int which);

/// Builds the UI objects of the game scene (called by the game scene builder).
void BuildUiObjects();

/// Adds the dump keys `screens` (names of the screens shown), `refillToggle` and
/// `hud` {"layout": "portrait"|"landscape", "header", "goalProgress": {done, total}}
/// to the script language.
void RegisterUiScript();

}  // namespace ui
