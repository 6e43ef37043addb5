// The board camera's framing on windows of any size: every cell (and a tall stack
// on it) shows inside the box the HUD's layout rule leaves the board, centred in it
// and as large as it allows, clear of every HUD element (the goal bar, the merge and
// booster rows, the title and the call to play).
#include <algorithm>
#include <cmath>
#include <vector>

#include "board/GridCell.h"
#include "game_fixture.h"
#include "levels/LevelManager.h"
#include "camera/BoardFraming.h"
#include "ui/HudLayout.h"

namespace {

using Rect = engine::RectTransform::Rect;

class BoardFramingTest : public GameTestBase {
protected:
    void SetUp() override {
        GameTestBase::SetUp();
        StartGame();
        Frames(2);
        Seconds(3);  // the coins land and the goal bar comes to rest
    }

    void Resize(float w, float h) {
        rt->input().screen = {w, h};
        Frames(2);
    }

    /// The screen rect of the first of the named objects that is shown.
    Rect ScreenRectOf(const char* name, const char* otherwise = nullptr) {
        engine::Object* o = rt->Find(name);
        if (!o && otherwise) o = rt->Find(otherwise);
        EXPECT_NE(o, nullptr) << name;
        if (!o) return {0, 0, 0, 0};
        return o->GetComponent<engine::RectTransform>()->ScreenRect();
    }

    /// The screen box of every cell's tile and of a stack of kFramedStackCoins on it.
    Rect BoardOnScreen() {
        float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        const float top = GridCell::kCoinStep * (camera::kFramedStackCoins - 1) + 0.07f;
        for (GridCell* cell : GridManager::Instance->AllGridCells)
            for (float dx : {-0.5f, 0.5f})
                for (float dz : {-0.5f, 0.5f})
                    for (float y : {-0.175f, top}) {
                        const engine::Vec2 s = ScreenOf(cell->transform()->position() + engine::Vec3(dx, y, dz));
                        x0 = std::min(x0, s.x), x1 = std::max(x1, s.x);
                        y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
                    }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

struct Size {
    float w, h;
};

bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > 1 && std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > 1;
}

TEST_F(BoardFramingTest, BoardFillsTheFreeRegionOnEveryWindowSize) {
    const Size sizes[] = {{540, 960},  {1080, 1920}, {400, 900},   {800, 900},
                          {960, 600},  {1920, 1080}, {1200, 1200}, {720, 1600}};
    for (int level : {1, 3}) {
        if (level != 1) {
            LevelManager::Instance->LoadLevelManually(level);
            Frames(3);
        }
        ASSERT_FALSE(GridManager::Instance->AllGridCells.empty());
        for (const Size& size : sizes) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " at " << size.w << "x" << size.h);
            Resize(size.w, size.h);
            const ui::HudBox r = ui::HudLayoutFor({size.w, size.h}).board;
            const Rect b = BoardOnScreen();
            EXPECT_GE(b.x, r.x - 1);
            EXPECT_LE(b.x + b.w, r.x + r.w + 1);
            EXPECT_GE(b.y, r.y - 1);
            EXPECT_LE(b.y + b.h, r.y + r.h + 1);
            // Centred across its box, and large: one direction of the box is mostly used.
            EXPECT_NEAR(b.x - r.x, r.x + r.w - (b.x + b.w), 0.01f * size.w);
            EXPECT_GT(std::max(b.w / r.w, b.h / r.h), 0.7f);

            std::vector<const char*> hud = {"GoalBackground", "HammerJoker", "PlusOneJoker", "LevelText"};
            if (level == 1) hud.insert(hud.end(), {"Title", "TapToPlayBand"});  // the main menu is up on the first board
            for (const char* name : hud) EXPECT_FALSE(Overlap(ScreenRectOf(name), b)) << name;
            EXPECT_FALSE(Overlap(ScreenRectOf("MergeButton", "NoMergeButton"), b));
        }
    }
}

TEST_F(BoardFramingTest, KeepsTheViewAngleAndFollowsAResize) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 forward = cam->forward();
    const engine::Vec3 tall = cam->transform()->position();
    Resize(960, 600);
    const engine::Vec3 wide = cam->transform()->position();
    EXPECT_LT(glm::distance(cam->forward(), forward), 1e-5f);
    // The short window needs the camera farther back along the same view.
    EXPECT_GT(glm::distance(wide, tall), 0.5f);
    Resize(1080, 1920);
    EXPECT_LT(glm::distance(cam->transform()->position(), tall), 1e-3f);
}

}  // namespace
