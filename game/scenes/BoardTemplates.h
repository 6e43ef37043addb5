// Board templates: the cell and coin objects, and the names of the board's layers.
// The layers and scene values they use are in board/BoardLayout.h.
#pragma once

#include "board/BoardLayout.h"
#include "engine/core/math.h"

namespace engine {
class Object;
}
class GridCell;

namespace board {

/// Names the board's physics layers (board/BoardLayout.h; idempotent).
void RegisterBoardLayers();

// ---- templates ----
/// A cell with its companions (line, animation, movement, merge), collider, burst,
/// merge ring and booster ring (both with DotCircle, hidden) and tutorial overlay.
GridCell* MakeGridCell();
/// A coin: collider on the coin layer, model child at scale 1.2 with the mesh, two
/// value faces and the smoke burst. Returned active at the scene root.
engine::Object* MakeCoin();

}  // namespace board
