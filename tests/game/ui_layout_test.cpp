// The HUD's layout rule as a pure function over a table of window shapes: every
// group's box on the screen, no two boxes (nor a box and the board's) overlapping,
// buttons a finger wide, the board's box where the rule says. The window test
// (tests/window/size_table.sh) checks the same on the drawn elements.
#include <gtest/gtest.h>

#include <string>

#include "ui/HudLayout.h"

namespace {

using ui::HudBox;
using ui::HudSlot;

bool Overlap(const HudBox& a, const HudBox& b) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 0.5f &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 0.5f;
}

TEST(HudLayout, EveryShapeGetsBoxesOnScreenThatNeverOverlap) {
    const engine::Vec2 sizes[] = {{320, 480},  {360, 640},  {390, 844},  {540, 960},   {768, 1024}, {800, 800},
                                  {1024, 768}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3440, 1440}};
    for (bool development : {false, true})
        for (engine::Vec2 s : sizes) {
            const std::string at = std::to_string(int(s.x)) + "x" + std::to_string(int(s.y)) + (development ? " dev" : "");
            const ui::HudBoxes l = ui::HudLayoutFor(s, development);
            EXPECT_EQ(l.landscape, s.x > s.y) << at;
            EXPECT_GE(l.unit * ui::kMinButtonUnits, ui::kMinButtonPx - 0.01f) << at;
            for (int i = 0; i < ui::kHudSlotCount; ++i) {
                const HudBox& a = l.slot[i];
                if (a.w <= 0) continue;  // the debug corner of a player's build
                EXPECT_TRUE(a.x >= -0.01f && a.y >= -0.01f && a.x + a.w <= s.x + 0.01f && a.y + a.h <= s.y + 0.01f)
                    << at << ": slot " << i << " leaves the screen";
                EXPECT_FALSE(Overlap(a, l.board)) << at << ": slot " << i << " over the board";
                for (int j = i + 1; j < ui::kHudSlotCount; ++j)
                    if (l.slot[j].w > 0) EXPECT_FALSE(Overlap(a, l.slot[j])) << at << ": slots " << i << " and " << j;
            }
            // In landscape the board's box spans the height; in portrait the width.
            if (l.landscape) EXPECT_GT(l.board.h, 0.95f * s.y) << at;
            else EXPECT_GT(l.board.w, 0.95f * s.x) << at;
            if (!development) {  // the region follows the running game's build (none here: a player's)
                const ui::BoardRegion r = ui::BoardRegionFor(s);
                EXPECT_FLOAT_EQ(r.top, l.board.y) << at;
                EXPECT_FLOAT_EQ(r.right - r.left, l.board.w) << at;
            }
        }
}

// The groups grow with the window up to the height's share: a tall phone's buttons
// are larger than a small phone's, a desktop's larger than a laptop's.
TEST(HudLayout, TheHudGrowsWithTheWindow) {
    EXPECT_LT(ui::HudLayoutFor({360, 640}).unit, ui::HudLayoutFor({540, 960}).unit);
    EXPECT_LT(ui::HudLayoutFor({1280, 720}).unit, ui::HudLayoutFor({2560, 1440}).unit);
}

}  // namespace
