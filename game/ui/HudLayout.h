// The HUD's layout: one rule for every window shape, from a 320 x 480 phone to a
// 2560 x 1440 desktop, portrait and landscape.
//
// The HUD is made of groups (the top buttons, the money counter with the gear, the
// header, the goal bar, the caption band, the merge row, the booster row, the
// debug corner), each designed once in HUD units at a fixed size (kGroupSize). The
// rule picks one scale for all of them, p pixels per HUD unit, and a box on screen
// for each; HudPlacer puts every group's object into its box at that scale. The
// board's camera frames the board in the box the rule leaves it (BoardRegionFor).
//
//   portrait (height >= width)        landscape (width > height)
//   [buttons]          [money][gear]  [buttons] |       | [money][gear]
//          [Level 3 · Stage 2]        [header ] |       |
//            [  goal bar  ]           [goal   ] | board |
//           [caption band]            [caption] |       | [merge row  ]
//              board                            |       | [booster row]
//           [ merge row  ]
//           [booster row ]
//
// p is as large as the window's width allows (the widest group fills it, less the
// margins) but, in portrait, no more than the height's share (kPortraitUnitsTall);
// never below kMinButtonUnits = 44 px for the smallest button. In landscape the
// board takes the window's height and the HUD two columns of at least the widest
// group's width beside it; a window not much wider than tall (1024 x 768) puts
// every group in one column at the right, so that the board keeps its width.
#pragma once

#include "engine/core/math.h"

namespace engine {
class Object;
}

namespace ui {

/// The playing screen's canvas (object name).
inline constexpr const char* kGamePlayCanvasName = "GamePlayCanvas";

/// The HUD's groups, each placed by the rule into a box of its own.
enum class HudSlot : int {
    TopButtons,  // haptics, sound, restart
    MoneyGear,   // the money counter and the settings gear
    Header,      // "Level 3 · Stage 2"
    Goal,        // the goal bar and the progress line under it
    Caption,     // the main menu's title and call to play; the tutorial's captions
    Merge,       // the merge button, the shuffle button beside it
    Boosters,    // hammer, the undo slot, plus-one, with their cancel crosses
    Debug,       // development: the frame-rate counter, the debug console's and the tester's buttons
    Count
};
inline constexpr int kHudSlotCount = static_cast<int>(HudSlot::Count);

/// Design size of each group in HUD units (width, height).
engine::Vec2 GroupSize(HudSlot slot);
/// The smallest side of any button of the HUD, in HUD units: p * this >= 44 px.
inline constexpr float kMinButtonUnits = 150;
/// A finger's size: no HUD button is smaller, in pixels.
inline constexpr float kMinButtonPx = 44;
/// In portrait the HUD's units fill at most 1 / kPortraitUnitsTall of the height per unit.
inline constexpr float kPortraitUnitsTall = 2400;
/// The widest group (units): it sets the width a row or a column needs.
inline constexpr float kHudWidthUnits = 900;
/// Gap between groups and margin at the screen's edges, in HUD units.
inline constexpr float kGapUnits = 8;

/// A box on screen in pixels, (x, y) its top-left corner, y down.
struct HudBox {
    float x = 0, y = 0, w = 0, h = 0;
};

/// The layout of one window: the scale, each group's box and the board's.
struct HudBoxes {
    bool landscape = false;
    float unit = 1;  // p: pixels per HUD unit
    HudBox slot[kHudSlotCount];
    HudBox board;  // where the board is framed
    const HudBox& operator[](HudSlot s) const { return slot[static_cast<int>(s)]; }
};
/// The layout of a window of `screen` pixels (a development build has a row for the debug corner).
HudBoxes HudLayoutFor(engine::Vec2 screen, bool development = false);

/// The part of the screen the board may use, in pixels (top-left origin, y down).
/// topBand / bottomBand: caption bands inside the region the board keeps clear of
/// where it can (none: the captions have a box of their own).
struct BoardRegion {
    float left = 0, top = 0, right = 0, bottom = 0;
    float topBand = 0, bottomBand = 0;
};
/// The board's region on a screen of `screen` pixels (HudLayoutFor's board box).
BoardRegion BoardRegionFor(engine::Vec2 screen);

/// The playing screen's canvas object of the current scene, or nullptr.
engine::Object* GamePlayCanvas();

}  // namespace ui
