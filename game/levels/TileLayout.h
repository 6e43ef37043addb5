// TileLayout: what LevelEditor and LevelGenerator share — building a rectangle
// of tiles from the tile template, and reading a built one back as a layout
// string.
//
// Grid placement for H tiles per row and V rows: the previous layout object is
// destroyed at once, a new empty one is made at local position zero under the
// builder, and tile r·H + c (row r, column c) is placed at
//   x = sx·(1 − H)·0.5 + sx·c,  y = 0,  z = sz·(V − 1)·0.5 − sz·r
// with sx, sz the x and z of the template's local scale: the grid is centred on
// the layout object and the first row lies at the highest z.
#pragma once

#include <functional>
#include <string>

class Tiles;
namespace engine {
class Object;
class Transform;
}  // namespace engine

/// The tile template: makes one tile at the scene root, scaled as the
/// template is and showing an inside tile (as ClearTile leaves a tile).
using TileTemplate = std::function<Tiles*()>;

namespace tile_layout {

/// Grid placement under `builder`; `created` is the builder's layout object,
/// replaced. With a layout string, tile i takes entry i (SetTileByCodeName).
/// Counts outside 0..kMaxTileCount are cut; a layout with another number of
/// entries than H·V, or a malformed entry, gives a log line naming `source`
/// and leaves the tiles without a good entry as inside tiles. Returns the new
/// layout object (an empty one when a count is 0).
engine::Object* Place(engine::Object*& created, engine::Transform* builder, const TileTemplate& sampleTile,
                      int horizontal, int vertical, const std::string* layout, const std::string& source);

/// The layout string of the tiles under a layout object, in child order.
std::string LayoutString(const engine::Object* created);

/// Number of tiles under a layout object.
int TileCount(const engine::Object* created);

}  // namespace tile_layout
