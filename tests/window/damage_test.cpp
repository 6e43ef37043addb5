// What changed between frames: the rectangles a region splits into for
// drawing blended things once, and the HUD's changed tiles.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include <imgui.h>

#include "app/window/pixel_region.h"
#include "app/window/ui_changes.h"

using window::PixelRect;
using window::PixelRegion;
using window::UiChanges;

namespace {

std::multiset<std::pair<int, int>> Pixels(const std::vector<PixelRect>& rects) {
    std::multiset<std::pair<int, int>> out;
    for (const PixelRect& r : rects)
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) out.insert({x, y});
    return out;
}

}  // namespace

TEST(PixelRegionTest, DisjointCoversTheSamePixelsEachOnce) {
    const std::vector<std::vector<PixelRect>> cases = {
        {},
        {{0, 0, 10, 10}},
        {{0, 0, 10, 10}, {5, 5, 15, 15}},                   // corners overlap
        {{0, 0, 30, 4}, {10, -5, 14, 20}},                  // a cross
        {{0, 0, 20, 20}, {5, 5, 8, 8}},                     // one inside the other
        {{2, 2, 4, 4}, {0, 0, 20, 20}, {10, 0, 30, 5}},     // the small one first
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 10, 20}}, // touching only
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        PixelRegion region;
        region.rects = cases[c];  // as they stand, overlaps and all (Add would join some)
        const std::vector<PixelRect> disjoint = region.Disjoint();
        const auto once = Pixels(disjoint);
        const auto wanted = Pixels(cases[c]);
        using Set = std::set<std::pair<int, int>>;
        EXPECT_EQ(Set(once.begin(), once.end()), Set(wanted.begin(), wanted.end())) << "case " << c;
        for (const auto& p : once) EXPECT_EQ(once.count(p), 1u) << "case " << c << " pixel " << p.first << "," << p.second;
    }
}

class UiChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ImGui::CreateContext();
        ImGui::GetIO().Fonts->Build();
    }
    void TearDown() override { ImGui::DestroyContext(); }
    // A HUD of one filled rectangle per entry (ImGui coordinates: rows from the top).
    PixelRegion Find(UiChanges& changes, const std::vector<ImVec4>& boxes, ImU32 colour = IM_COL32(200, 40, 40, 255)) {
        ImDrawList list(ImGui::GetDrawListSharedData());
        list._ResetForNewFrame();
        list.PushClipRect(ImVec2(0, 0), ImVec2(kW, kH));
        for (const ImVec4& b : boxes) list.AddRectFilled(ImVec2(b.x, b.y), ImVec2(b.z, b.w), colour);
        ImDrawList* lists[] = {&list};
        ImDrawData data;
        data.Valid = true;
        data.CmdLists = lists;
        data.CmdListsCount = 1;
        data.DisplayPos = ImVec2(0, 0);
        data.DisplaySize = ImVec2(kW, kH);
        data.FramebufferScale = ImVec2(1, 1);
        return changes.Find(&data, kW, kH);
    }
    static constexpr int kW = 320, kH = 256;
};

TEST_F(UiChangesTest, OnlyTheTilesWhereTheHudChangedAreFound) {
    UiChanges changes;
    // nothing on screen yet: all of it
    PixelRegion first = Find(changes, {{40, 40, 60, 60}});
    ASSERT_EQ(first.rects.size(), 1u);
    EXPECT_EQ(first.area(), static_cast<long>(kW) * kH);
    changes.Shown();
    // the same HUD again: nothing
    EXPECT_TRUE(Find(changes, {{40, 40, 60, 60}}).empty());
    changes.Shown();
    // the box moves right: where it was and where it is, in GL pixels (rows
    // from the bottom), and nothing far from either
    const PixelRegion moved = Find(changes, {{200, 40, 220, 60}});
    EXPECT_TRUE(moved.Meets({45, kH - 55, 55, kH - 45}));
    EXPECT_TRUE(moved.Meets({205, kH - 55, 215, kH - 45}));
    EXPECT_FALSE(moved.Meets({0, 0, kW, kH - 100}));
    EXPECT_LT(moved.area(), static_cast<long>(kW) * kH / 4);
    changes.Shown();
    // a colour change alone is a change
    EXPECT_FALSE(Find(changes, {{200, 40, 220, 60}}, IM_COL32(40, 200, 40, 255)).empty());
    // forgotten: all of it again
    changes.Forget();
    EXPECT_EQ(Find(changes, {{200, 40, 220, 60}}).area(), static_cast<long>(kW) * kH);
}
