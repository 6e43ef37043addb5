// Board pointer input: the first press of the main menu, presses that miss, the
// drag marker's leash, a booster's press, blocked input, and which cells a
// natural drag can reach from a cell.
#include <set>

#include "goals/TargetManager.h"
#include "game_fixture.h"
#include "scenes/BoardTemplates.h"

namespace {

using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b, float eps = 2e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(PlayTest, FirstPressInMainMenuStartsPlayAndSelectsNothing) {
    ASSERT_TRUE(GamePlayManager::Instance->GameStateAdapter.CheckGameState(GameStates::MAIN_MENU));
    PaintDistinct();
    Fill(Cell(3, 2), 7, 1);
    Fill(Cell(3, 3), 7, 1);
    Press(TopCoinPoint(Cell(3, 2)));
    EXPECT_TRUE(GamePlayManager::Instance->GameStateAdapter.CheckGameState(GameStates::PLAYING));
    DragTo(CellPoint(Cell(3, 3)));
    EXPECT_TRUE(PathCells().empty());
    EXPECT_EQ(Input()->_currentGridCell, nullptr);
    ExpectNear(MarkerPos(), CoinInputManager::kMarkerParkPosition);
    Release();
    EXPECT_EQ(Cell(3, 2)->MyCoins.size(), 1u);
    EXPECT_EQ(Cell(3, 3)->MyCoins.size(), 1u);
}

TEST_F(PlayTest, PressOnEmptySpaceDoesNothing) {
    Play();
    PaintDistinct();
    Fill(Cell(3, 2), 7, 1);
    Fill(Cell(3, 3), 7, 1);
    // Off the board, below its lowest row; then across two stackable cells.
    Press(ScreenOf(Cell(0, 2)->transform()->position() + Vec3(0, 0, -2.5f)));
    EXPECT_EQ(Input()->_currentGridCell, nullptr);
    DragTo(CellPoint(Cell(3, 2)));
    DragTo(CellPoint(Cell(3, 3)));
    EXPECT_TRUE(PathCells().empty());
    ExpectNear(MarkerPos(), CoinInputManager::kMarkerParkPosition);
    Release();
    EXPECT_EQ(Cell(3, 3)->MyCoins.size(), 1u);
    EXPECT_FALSE(Input()->_ignoreRaycast);
}

TEST_F(PlayTest, MarkerStaysOnItsLeash) {
    Play();
    PaintDistinct();
    Input()->_maxDistance = 1.5f;
    GridCell* cell = Cell(3, 0);
    const Vec3 p = cell->transform()->position();
    Press(TopCoinPoint(cell));
    MoveTo(ScreenOf(p + Vec3(4, 0, 0)));
    ExpectNear(Input()->_currentFingerPos, p + Vec3(4, 0, 0));
    ExpectNear(MarkerPos(), p + Vec3(1.5f, 0, 0));
    MoveTo(ScreenOf(p + Vec3(1, 0, 0)));
    ExpectNear(MarkerPos(), p + Vec3(1, 0, 0));
    // The current cell's segment follows the marker.
    auto* line = cell->gameObject()->GetComponent<engine::LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    ExpectNear(line->positions[1], p + Vec3(1, 0, 0));
    Release();
    ExpectNear(MarkerPos(), CoinInputManager::kMarkerParkPosition);
}

TEST_F(PlayTest, ClampPointToLineMeasuresTheLeashFromTheLineStart) {
    const Vec3 p{1, 0, 2};
    ExpectNear(CoinInputManager::ClampPointToLine(p, p, p + Vec3(4, 0, 0), 1.5f), p + Vec3(1.5f, 0, 0), 1e-5f);
    ExpectNear(CoinInputManager::ClampPointToLine(p, p, p + Vec3(0, 0, -3), 1.2f), p + Vec3(0, 0, -1.2f), 1e-5f);
    // A degenerate line has no direction: the start itself.
    ExpectNear(CoinInputManager::ClampPointToLine(p, p, p, 1.5f), p, 1e-5f);
}

TEST_F(PlayTest, ArmedBoosterTakesThePressedCellInsteadOfAPath) {
    Play();
    PaintDistinct();
    Fill(Cell(2, 2), 7, 2);
    Fill(Cell(2, 3), 7, 1);
    std::vector<GridCell*> handed;
    int owner = 0;
    CoinInputManager::FunctionalMethod handler(&owner, [&](GridCell* cell) {
        handed.push_back(cell);
        // A booster takes its handler back while it runs.
        Input()->RemoveFunctionalMethod(CoinInputManager::FunctionalMethod(&owner, {}));
    });
    Input()->AddFunctionalMethod(handler);
    CoinInputManager::FunctionalClick = true;

    Press(TopCoinPoint(Cell(2, 2)));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], Cell(2, 2));
    EXPECT_FALSE(static_cast<bool>(Input()->_functionalMethod));
    EXPECT_EQ(Input()->_currentGridCell, nullptr);
    DragTo(CellPoint(Cell(2, 3)));
    EXPECT_TRUE(PathCells().empty());
    ExpectNear(MarkerPos(), CoinInputManager::kMarkerParkPosition);
    Release();
    EXPECT_EQ(Cell(2, 2)->MyCoins.size(), 2u);
}

TEST_F(PlayTest, RemovingAnotherOwnersHandlerKeepsTheArmedOne) {
    int a = 0, b = 0;
    int calls = 0;
    Input()->AddFunctionalMethod(CoinInputManager::FunctionalMethod(&a, [&](GridCell*) { ++calls; }));
    Input()->RemoveFunctionalMethod(CoinInputManager::FunctionalMethod(&b, [](GridCell*) {}));
    ASSERT_TRUE(static_cast<bool>(Input()->_functionalMethod));
    Input()->_functionalMethod(nullptr);
    EXPECT_EQ(calls, 1);
}

// Both blockers act alike: no press, drag or release is seen, and a path that is
// open when the block starts stays as it is. Its release went unseen, so the next
// press starts a new path instead of continuing it across the board.
TEST_F(PlayTest, BlockedInputIgnoresPressDragAndRelease) {
    for (int blocker = 0; blocker < 2; ++blocker) {
        SCOPED_TRACE(blocker == 0 ? "_ignoreRaycast" : "IsNextTargetAnimation");
        Play();
        PaintDistinct();
        Fill(Cell(2, 1), 7, 1);
        Fill(Cell(2, 2), 7, 1);
        Fill(Cell(2, 3), 7, 1);
        auto block = [&](bool on) {
            if (blocker == 0)
                Input()->_ignoreRaycast = on;
            else
                TargetManager::IsNextTargetAnimation = on;
        };

        block(true);
        PressAndDrag({Cell(2, 1), Cell(2, 2), Cell(2, 3)});
        EXPECT_TRUE(PathCells().empty());
        ExpectNear(MarkerPos(), CoinInputManager::kMarkerParkPosition);
        Release();
        block(false);

        PressAndDrag({Cell(2, 1), Cell(2, 2)});
        ASSERT_EQ(PathCells().size(), 2u);
        block(true);
        const Vec3 frozen = MarkerPos();
        DragTo(CellPoint(Cell(2, 3)));
        Release();
        EXPECT_EQ(PathCells().size(), 2u);
        ExpectNear(MarkerPos(), frozen);
        EXPECT_EQ(Cell(2, 2)->MyCoins.size(), 1u);
        block(false);

        Press(TopCoinPoint(Cell(5, 4)));
        EXPECT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{5, 4}}));
        EXPECT_EQ(Cell(2, 1)->gameObject()->GetComponent<engine::LineRenderer>()->startWidth, 0.0f);
        Release();
        ExpectNear(MarkerPos(), CoinInputManager::kMarkerParkPosition);
    }
}

// From a cell in the middle of the board, a drag toward any of its 8 neighbours
// adds exactly that neighbour, even with all 8 of the same value; no drag, however
// far, reaches a cell two steps away.
TEST_F(PlayTest, NaturalDragReachesTheEightNeighboursAndNeverTwoSteps) {
    Play();
    const int r0 = 3, c0 = 2;
    ASSERT_NE(Cell(r0 + 2, c0 + 2), nullptr);
    ASSERT_NE(Cell(r0 - 2, c0 - 2), nullptr);
    for (int dr = -2; dr <= 2; ++dr)
        for (int dc = -2; dc <= 2; ++dc) {
            if (dr == 0 && dc == 0) continue;
            const bool ring1 = std::abs(dr) <= 1 && std::abs(dc) <= 1;
            SCOPED_TRACE("neighbour offset " + std::to_string(dr) + "," + std::to_string(dc));
            PaintDistinct();
            Fill(Cell(r0, c0), 7, 1);
            GridCell* target = Cell(r0 + dr, c0 + dc);
            Fill(target, 7, 1);
            if (ring1)  // every neighbour stackable: the drag must still pick only its own
                for (int nr = -1; nr <= 1; ++nr)
                    for (int nc = -1; nc <= 1; ++nc) Fill(Cell(r0 + nr, c0 + nc), 7, 1);

            PressAndDrag({Cell(r0, c0), target});
            Frames(3);
            std::vector<std::pair<int, int>> expected{{r0, c0}};
            if (ring1) expected.emplace_back(r0 + dr, c0 + dc);
            EXPECT_EQ(PathCells(), expected);
            // Far past the cell, along the same line: still nothing two steps away.
            if (!ring1) {
                DragTo(ScreenOf(target->transform()->position() * 2.0f - Cell(r0, c0)->transform()->position()));
                EXPECT_EQ(PathCells(), expected);
            }
            Release();
            Frames(2);
        }
    // The scene uses the leash numbers the board's geometry was derived for.
    EXPECT_FLOAT_EQ(Input()->_maxDistance, board::kMaxDistance);
    EXPECT_FLOAT_EQ(Path()->_backMoveDistance, board::kBackMoveDistance);
    EXPECT_EQ(Input()->_cam, engine::Camera::main());
}

}  // namespace
