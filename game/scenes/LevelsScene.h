// Levels part of the game scene: the development build's debug objects, set on
// LevelManager, which shows them only in a development build (ChangeBuildType
// at its first frame):
//   AdvancedFPSControllerGO  the frame-rate counter canvas   (order 30)
//   IngameDebugConsoleGO     the debug console canvas        (order 31): a
//                            button that opens the panel with the log text and
//                            the input field
//   SettingsButtonGO         the HUD's tester settings button
// and the level-authoring object "LevelEditor" (LevelEditor, ReadGoogleSheet,
// LevelGenerator), LevelManager's LevelEditor: active only when the run asks
// for it (--level-editor); then every level LevelManager loads also builds its
// stored layout ("LevelScriptable/Level-<entry>") as a floor of tiles under
// the board (LevelsTemplates.h).
// Built after the HUD and the board objects, whose SettingsButton and
// LevelManager it wires.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class Object;
}

namespace levels {

inline constexpr const char* kFpsCounterName = "AdvancedFPSCounter";
inline constexpr const char* kFpsTextName = "FPSText";
inline constexpr const char* kDebugConsoleName = "IngameDebugConsole";
inline constexpr const char* kConsoleButtonName = "DebugConsoleButton";
inline constexpr const char* kConsolePanelName = "DebugConsolePanel";
inline constexpr const char* kConsoleInputName = "DebugConsoleInput";
inline constexpr const char* kConsoleLogName = "DebugConsoleLog";

/// Builds the debug objects and the level-editor object and sets them on the
/// scene's LevelManager.
void BuildLevelsObjects();
/// The level-editor object alone, active or not (the scene, and the authoring
/// command line, which runs it without the game).
engine::Object* BuildLevelEditor(bool active);

/// Adds the dump keys `debugObjects` (which of the three debug objects are
/// shown), `remoteConfig` ({active, levelOrder, savedLevelOrder,
/// nextSceneTriggered}), `console` ({open, lines}) and `levelEditor`
/// ({active, editor: {h, v, layout} | null, generator: {record, h, v, layout}
/// | null, sheetData, pending}), and the commands `console LINE…` (a line
/// entered into the debug console) and `editor …` (the authoring kit).
void RegisterLevelsScript();
/// The levels dump keys (also used by tests without the script runner).
void DumpLevelsState(nlohmann::json& state);

}  // namespace levels
