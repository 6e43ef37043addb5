// The HUD's layout as the rest of the game sees it: the reserves of the playing
// screen that the board keeps clear of, and the part of the screen left to the
// board. The HUD's objects are built by the scene (game/scenes/UiScene); the board
// camera's framing reads the region from here.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace ui {

/// The playing screen's canvas (object name).
inline constexpr const char* kGamePlayCanvasName = "GamePlayCanvas";

/// Height (canvas units) at the bottom of the playing screen kept free for the merge,
/// shuffle and joker buttons.
inline constexpr float kBottomReserve = 420;

/// Canvas units below the top edge where the goal bar ends at rest; everything of the
/// top band (level text, buttons, money counter, goal bar) lies above it.
inline constexpr float kTopReserve = 354;
/// Caption bands of the playing screen's free middle (canvas units): under the goal
/// bar the main menu title and the tutorial captions hang, over the bottom reserve
/// the "Tap to play" band stands. The board keeps clear of them where it can.
inline constexpr float kTopCaptionBand = 130;
inline constexpr float kBottomCaptionBand = 90;
/// Canvas units the board keeps from the screen's side edges.
inline constexpr float kSideMargin = 40;

/// The part of the screen the board may use, in pixels (top-left origin, y down):
/// between the goal bar and the bottom reserve, the side margins taken off, and the
/// caption bands at its top and bottom.
struct BoardRegion {
    float left = 0, top = 0, right = 0, bottom = 0;
    float topBand = 0, bottomBand = 0;
};
/// The board's region on a screen of `screen` pixels, scaled as the HUD canvases are
/// (by the playing screen's canvas when the scene has one).
BoardRegion BoardRegionFor(engine::Vec2 screen);

/// The playing screen's canvas object of the current scene, or nullptr.
engine::Object* GamePlayCanvas();

}  // namespace ui
