// Selection and stacking: a path of three stacks onto its last cell and the board
// refills; a shorter path changes nothing; going back cuts the path; cells of
// another value or in flight never join.
#include "board/CoinMaker.h"
#include "board/LineController.h"
#include "engine/render/render.h"
#include "game_fixture.h"

namespace {

using engine::Vec3;

float LineWidth(GridCell* cell) {
    auto* line = cell->gameObject()->GetComponent<engine::LineRenderer>();
    return line->startWidth + line->endWidth;
}
/// The coins' models are back at their resting scale and no pulse is running.
bool AtRest(GridCell* cell) {
    for (Coin* coin : cell->MyCoins)
        if (std::abs(coin->_coinModel->transform()->localScale().x - Coin::kRestingScale) > 1e-4f) return false;
    return true;
}
struct Stack {
    int value = 0;
    size_t count = 0;
    bool operator==(const Stack&) const = default;
};
Stack StackOf(GridCell* cell) { return {cell->Value(), cell->MyCoins.size()}; }

TEST_F(PlayTest, ThreeCellPathStacksOnTheLastCellAndTheSourcesRefillFromAbove) {
    Play();
    PaintDistinct();
    GridCell* a = Cell(2, 1);
    GridCell* b = Cell(2, 2);
    GridCell* t = Cell(2, 3);
    Fill(a, 7, 2);
    Fill(b, 7, 1);
    Fill(t, 7, 3);
    Fill(Cell(3, 1), 41, 2);
    const int rows = Grid()->RowCount();
    std::vector<Stack> columnOne, columnTwo;  // rows 3 and up, before the move
    for (int r = 3; r < rows; ++r) {
        columnOne.push_back(StackOf(Cell(r, 1)));
        columnTwo.push_back(StackOf(Cell(r, 2)));
    }
    // Bottom to top afterwards: t's own coins, then a's from its top down, then b's.
    std::vector<Coin*> expected = t->MyCoins;
    expected.push_back(a->MyCoins[1]);
    expected.push_back(a->MyCoins[0]);
    expected.push_back(b->MyCoins[0]);

    PressAndDrag({a, b, t});
    ASSERT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
    Release();
    EXPECT_TRUE(Input()->_ignoreRaycast);  // blocked while the coins fly
    EXPECT_TRUE(PathCells().empty());
    EXPECT_EQ(t->MyCoins, expected);
    Seconds(2.5f);

    EXPECT_EQ(StackOf(t), (Stack{7, 6}));
    EXPECT_EQ(t->MyCoins, expected);
    for (size_t i = 0; i < t->MyCoins.size(); ++i) {
        EXPECT_EQ(t->MyCoins[i]->transform()->parent(), t->transform());
        EXPECT_NEAR(t->MyCoins[i]->transform()->localPosition().y, GridCell::kCoinStep * static_cast<float>(i), 1e-4f);
    }
    // Each emptied cell took the stack above it, and so on up the column; the top
    // cell got one new coin.
    for (int r = 2; r < rows - 1; ++r) {
        EXPECT_EQ(StackOf(Cell(r, 1)), columnOne[static_cast<size_t>(r - 2)]) << "row " << r;
        EXPECT_EQ(StackOf(Cell(r, 2)), columnTwo[static_cast<size_t>(r - 2)]) << "row " << r;
    }
    EXPECT_EQ(Cell(rows - 1, 1)->MyCoins.size(), 1u);
    EXPECT_EQ(Cell(rows - 1, 2)->MyCoins.size(), 1u);
    EXPECT_FALSE(Input()->_ignoreRaycast);
    EXPECT_FALSE(t->MyCoinsOnMove);
    // The six-coin cell is offered for merging.
    EXPECT_EQ(MergeManager::Instance->_canMergeList, std::vector<GridCell*>{t});
}

TEST_F(PlayTest, TwoCellPathChangesNothingAndClearsItsVisuals) {
    Play();
    PaintDistinct();
    GridCell* a = Cell(2, 1);
    GridCell* b = Cell(2, 2);
    Fill(a, 7, 2);
    Fill(b, 7, 3);
    const std::vector<Coin*> coinsA = a->MyCoins, coinsB = b->MyCoins;
    PressAndDrag({a, b});
    ASSERT_EQ(PathCells().size(), 2u);
    EXPECT_GT(LineWidth(a), 0.0f);
    EXPECT_GT(LineWidth(b), 0.0f);
    Frames(2);
    EXPECT_FALSE(AtRest(a));  // pulsing
    // b holds 3 coins but is on the path: not offered for merging.
    EXPECT_TRUE(MergeManager::Instance->_canMergeList.empty());

    Release();
    Seconds(0.4f);
    EXPECT_TRUE(PathCells().empty());
    EXPECT_EQ(a->MyCoins, coinsA);
    EXPECT_EQ(b->MyCoins, coinsB);
    EXPECT_EQ(LineWidth(a), 0.0f);
    EXPECT_EQ(LineWidth(b), 0.0f);
    EXPECT_TRUE(AtRest(a));
    EXPECT_TRUE(AtRest(b));
    EXPECT_FALSE(Input()->_ignoreRaycast);
    EXPECT_EQ(MergeManager::Instance->_canMergeList, std::vector<GridCell*>{b});
}

TEST_F(PlayTest, MovingBackNearAnEarlierCellCutsThePathBack) {
    Play();
    PaintDistinct();
    GridCell* a = Cell(2, 1);
    GridCell* b = Cell(2, 2);
    GridCell* c = Cell(2, 3);
    for (GridCell* cell : {a, b, c}) Fill(cell, 7, 1);
    PressAndDrag({a, b, c});
    ASSERT_EQ(PathCells().size(), 3u);

    DragTo(CellPoint(b));
    EXPECT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    EXPECT_EQ(Input()->_currentGridCell, b);
    DragTo(CellPoint(a));
    Seconds(0.3f);
    EXPECT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(Input()->_currentGridCell, a);
    EXPECT_EQ(LineWidth(b), 0.0f);
    EXPECT_EQ(LineWidth(c), 0.0f);
    EXPECT_TRUE(AtRest(b));
    EXPECT_TRUE(AtRest(c));
    // The path goes on from the first cell again.
    DragTo(CellPoint(b));
    EXPECT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    Release();
    EXPECT_EQ(c->MyCoins.size(), 1u);
}

TEST_F(PlayTest, NeighbourOfAnotherValueOrInFlightDoesNotJoin) {
    struct Case {
        const char* name;
        int value;
        bool flying;
    };
    for (const Case& k : {Case{"another value", 8, false}, Case{"coins in flight", 7, true}}) {
        SCOPED_TRACE(k.name);
        Play();
        PaintDistinct();
        Fill(Cell(2, 1), 7, 1);
        Fill(Cell(2, 2), k.value, 1);
        Fill(Cell(2, 3), 7, 1);
        Cell(2, 2)->MyCoinsOnMove = k.flying;
        PressAndDrag({Cell(2, 1), Cell(2, 2)});
        Frames(2);
        EXPECT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{2, 1}}));
        Release();
        Cell(2, 2)->MyCoinsOnMove = false;
    }
}

TEST_F(PlayTest, PressOnACellInFlightSelectsNothingAndTheDragAddsNothing) {
    Play();
    PaintDistinct();
    Fill(Cell(2, 1), 7, 1);
    Fill(Cell(2, 2), 7, 1);
    Fill(Cell(2, 3), 7, 1);
    Cell(2, 1)->MyCoinsOnMove = true;
    PressAndDrag({Cell(2, 1), Cell(2, 2), Cell(2, 3)});
    EXPECT_TRUE(PathCells().empty());
    EXPECT_EQ(Input()->_currentGridCell, nullptr);
    Release();
    EXPECT_EQ(Cell(2, 3)->MyCoins.size(), 1u);
}

}  // namespace

namespace {

// The board is rebuilt (a reload from the keyboard, a shuffle) while a path is
// drawn: the path goes with the old cells, none of them comes back on the merge
// list, the release stacks nothing, and the next press works on the new board.
TEST_F(PlayTest, RebuildingTheGridUnderAPathDropsIt) {
    Play();
    PaintDistinct();
    Fill(Cell(2, 1), 7, 3);
    Fill(Cell(2, 2), 7, 3);
    PressAndDrag({Cell(2, 1), Cell(2, 2)});
    ASSERT_EQ(PathCells().size(), 2u);
    CoinMaker::Instance->CreateGrid();
    Frames(2);
    EXPECT_TRUE(PathCells().empty());
    EXPECT_EQ(Input()->_currentGridCell, nullptr);
    for (GridCell* cell : MergeManager::Instance->_canMergeList) EXPECT_FALSE(cell->IsDestroyed());
    Release();
    Seconds(1.0f);
    PaintDistinct();
    Fill(Cell(2, 1), 7, 1);
    Fill(Cell(2, 2), 7, 1);
    PressAndDrag({Cell(2, 1), Cell(2, 2)});
    EXPECT_EQ(PathCells(), (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
    Release();
}

}  // namespace
