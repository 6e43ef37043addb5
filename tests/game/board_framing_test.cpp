// The board camera's framing on windows of any size: every cell (and a tall stack
// on it) shows between the goal bar and the bottom buttons, inside the screen's
// sides, centred and as large as the region allows; on portrait windows the title
// and the call to play sit in the gaps above and below the board.
#include <algorithm>
#include <cmath>

#include "board/GridCell.h"
#include "game_fixture.h"
#include "levels/LevelManager.h"
#include "camera/BoardFraming.h"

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
    bool portrait;  // tall enough that the captions keep clear of the board
};

TEST_F(BoardFramingTest, BoardFillsTheFreeRegionOnEveryWindowSize) {
    const Size sizes[] = {{540, 960, true},  {1080, 1920, true}, {400, 900, true},  {800, 900, false},
                          {960, 600, false}, {1920, 1080, false}, {1200, 1200, false}, {720, 1600, true}};
    for (int level : {1, 3}) {
        if (level != 1) {
            LevelManager::Instance->LoadLevelManually(level);
            Frames(3);
        }
        ASSERT_FALSE(GridManager::Instance->AllGridCells.empty());
        for (const Size& size : sizes) {
            SCOPED_TRACE(::testing::Message() << "level " << level << " at " << size.w << "x" << size.h);
            Resize(size.w, size.h);
            const Rect bar = ScreenRectOf("GoalBackground");
            const Rect merge = ScreenRectOf("MergeButton", "NoMergeButton");
            const Rect hammer = ScreenRectOf("HammerJoker");
            const float freeTop = bar.y + bar.h;
            const float freeBottom = std::min(merge.y, hammer.y);
            ASSERT_LT(freeTop, freeBottom);

            const Rect b = BoardOnScreen();
            EXPECT_GE(b.x, 0);
            EXPECT_LE(b.x + b.w, size.w);
            EXPECT_GE(b.y, freeTop);
            EXPECT_LE(b.y + b.h, freeBottom);
            // Centred across the screen, and large: one direction of the region is
            // mostly used (the caption bands may take up to a fifth of the board's size).
            EXPECT_NEAR(b.x, size.w - (b.x + b.w), 0.01f * size.w);
            const float fill = std::max(b.w / size.w, b.h / (freeBottom - freeTop));
            EXPECT_GT(fill, 0.7f);

            if (size.portrait && level == 1) {  // the main menu is up on the first board
                const Rect title = ScreenRectOf("Title");
                const Rect call = ScreenRectOf("TapToPlayBand");
                EXPECT_GE(title.y, freeTop - 1);
                EXPECT_LE(title.y + title.h, b.y + 1);
                EXPECT_GE(call.y, b.y + b.h - 1);
                EXPECT_LE(call.y + call.h, freeBottom + 1);
            }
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
