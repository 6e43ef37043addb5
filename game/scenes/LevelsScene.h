// Levels part of the game scene: the development build's debug objects, set on
// LevelManager, which shows them only in a development build (ChangeBuildType
// at its first frame):
//   AdvancedFPSControllerGO  the frame-rate counter canvas   (order 30)
//   IngameDebugConsoleGO     the debug console canvas        (order 31): a
//                            button that opens the panel with the log text and
//                            the input field
//   SettingsButtonGO         the HUD's tester settings button
// Built after the HUD and the board objects, whose SettingsButton and
// LevelManager it wires.
#pragma once

#include <nlohmann/json.hpp>

namespace levels {

inline constexpr const char* kFpsCounterName = "AdvancedFPSCounter";
inline constexpr const char* kFpsTextName = "FPSText";
inline constexpr const char* kDebugConsoleName = "IngameDebugConsole";
inline constexpr const char* kConsoleButtonName = "DebugConsoleButton";
inline constexpr const char* kConsolePanelName = "DebugConsolePanel";
inline constexpr const char* kConsoleInputName = "DebugConsoleInput";
inline constexpr const char* kConsoleLogName = "DebugConsoleLog";

/// Builds the debug objects and sets them on the scene's LevelManager.
void BuildLevelsObjects();

/// Adds the dump keys `debugObjects` (which of the three debug objects are
/// shown), `remoteConfig` ({active, levelOrder, savedLevelOrder,
/// nextSceneTriggered}) and `console` ({open, lines}), and the command
/// `console LINE…` (a line entered into the debug console).
void RegisterLevelsScript();
/// The levels dump keys (also used by tests without the script runner).
void DumpLevelsState(nlohmann::json& state);

}  // namespace levels
