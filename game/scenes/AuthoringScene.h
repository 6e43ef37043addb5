// Authoring part of the game scene: the level-editor object and the tile
// template of the level-authoring kit.
//
// The object "LevelEditor" carries LevelEditor, ReadGoogleSheet and
// LevelGenerator and is LevelManager's LevelEditor. It is active only when the
// run asks for it (--level-editor): then every level LevelManager loads also
// builds its stored layout ("LevelScriptable/Level-<entry>"), as a floor of
// tiles just under the board.
//
// The tile template (MakeTile) is 1.1 × 1.1 world units, the board's cell
// spacing, with these models, all simple shapes in colours told apart at a
// glance:
//   InsideTile   slate-blue plate          OutsideTile  green plate, lower
//   ExitTile     yellow plate, dark arrow  Cars         four car bodies with cabins:
//   Lock         black padlock on the car               blue, red, purple, orange
//   Walls        four brown walls on the edges (children North, East, South, West)
//   Obstacles    a grey stone block and a cone-like pillar
#pragma once

#include <nlohmann/json.hpp>

class Tiles;

namespace authoring {

inline constexpr const char* kLevelEditorName = "LevelEditor";
/// World height of the layout floor (its tiles' tops stay under the board's cells).
inline constexpr float kLayoutHeight = -0.75f;

/// A tile of the template at the scene root, showing an inside tile.
Tiles* MakeTile();

/// Builds the level-editor object and sets it on the scene's LevelManager.
void BuildAuthoringObjects();

/// Adds the `editor …` commands and the dump key `levelEditor`.
void RegisterAuthoringScript();
/// The `levelEditor` dump key: {active, editor: {h, v, layout} | null,
/// generator: {record, h, v, layout} | null, sheetData, pending}.
void DumpAuthoringState(nlohmann::json& state);

}  // namespace authoring
