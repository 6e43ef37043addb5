// Levels templates: the tile template of the level-authoring kit and where the
// level-editor object's layouts lie.
//
// A tile (MakeTile) is 1.1 × 1.1 world units, the board's cell spacing, with
// these models, simple shapes in colours told apart at a glance:
//   InsideTile   slate-blue plate          OutsideTile  green plate, lower
//   ExitTile     yellow plate, dark arrow  Cars         four car bodies with cabins:
//   Lock         black padlock on the car               blue, red, purple, orange
//   Walls        four brown walls on the edges (children North, East, South, West)
//   Obstacles    a grey stone block and a pillar
#pragma once

class Tiles;

namespace levels {

inline constexpr const char* kLevelEditorName = "LevelEditor";
/// World height of the level-editor object: its layouts are a floor under the
/// board, every model below the cells' tiles.
inline constexpr float kLayoutHeight = -0.75f;

/// A tile of the template at the scene root, showing an inside tile.
Tiles* MakeTile();

}  // namespace levels
