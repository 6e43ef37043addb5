// The board's physics layers and scene values: cell spacing and collider sizes,
// the drag marker's leash and trigger, and the values the play actions derive
// from them.
//
// Geometry (world units): cells are spaced kCellSpacing apart along x (columns) and z
// (rows). A cell's box collider (kCellColliderSize square, on the cell layer) is what
// the drag marker's trigger meets. With the marker leashed at kMaxDistance from the
// current cell and a sphere trigger of kMarkerRadius, the marker reaches the boxes of
// all 8 neighbours (straight: overlap 0.5 + radius; diagonal: 0.21 + radius) and never a
// cell two steps away (≥ 0.45 short). kBackMoveDistance is smaller than the closest the
// marker can be to the previous cell while touching a new neighbour (0.55), so joining a
// cell never cuts the path back by itself.
#pragma once

#include "engine/core/math.h"

namespace board {

// ---- physics layers ----
inline constexpr int kCoinLayer = 8;   // "Coin": coin colliders, the press ray
inline constexpr int kCellLayer = 9;   // "Cell": cell colliders, met by the drag marker
inline constexpr int kWallLayer = 10;  // "Wall": the catch surface of the dragging ray
inline constexpr int kTutorialImageLayer = 11;  // "TutorialImage" (UI)

// ---- scene values ----
inline constexpr float kCellSpacing = 1.1f;       // Xoffset and Yoffset of the authored levels
inline constexpr float kCellColliderSize = 0.8f;  // x and z of the cell box (y 0.3)
inline constexpr float kMaxDistance = 1.2f;       // CoinInputManager::_maxDistance
inline constexpr float kBackMoveDistance = 0.4f;  // CoinController::_backMoveDistance
inline constexpr float kMarkerRadius = 0.15f;     // the drag marker's sphere trigger
/// Where the drag marker waits while no path is drawn.
inline const engine::Vec3 kMarkerParking{10, 0, 10};

}  // namespace board
