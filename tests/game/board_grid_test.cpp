// Grid construction: neighbours, centring, the column-major index, rebuilds, and how
// the coins of a new board are chosen.
#include <algorithm>

#include "board/MergeManager.h"
#include "engine/loop/ref.h"
#include "game_fixture.h"

namespace {

// Builds small boards through the fixture and checks the cells, their links and the coins they
// receive. Cells are addressed by row and column through Cell, while GridManager keeps them column
// by column and CoinMaker's own list runs row by row, so an index means a different cell in each
// list. The data record decides the coins: CurrentTargetIndex and GridData must be set before
// BuildBoard or CreateGrid runs. Rebuild tests call CreateGrid a second time on the same maker and
// look for leftovers of the first board.
struct NeighbourCase {
    int rows, cols, r, c;
    size_t expected;
};

class NeighbourCount : public BoardTest, public ::testing::WithParamInterface<NeighbourCase> {};

TEST_P(NeighbourCount, EveryExistingCellOfTheEightNeighbourhoodOnce) {
    const NeighbourCase k = GetParam();
    // The last argument skips the two seconds of coin landing; the links are read after the two
    // frames that BuildBoard runs itself.
    BuildBoard(k.rows, k.cols, 1.0f, {}, false);
    GridCell* cell = Cell(k.r, k.c);
    ASSERT_NE(cell, nullptr);
    auto& n = cell->SendMyNeighbours();
    // The size and the checks below pin the set exactly: distinct cells, none of them the cell
    // itself, all within one row and column. For corner (0, 0) of a 3 × 4 board only (0, 1), (1,
    // 0) and (1, 1) qualify, hence 3.
    EXPECT_EQ(n.size(), k.expected);
    for (GridCell* other : n) {
        EXPECT_NE(other, cell);
        EXPECT_LE(std::abs(other->Row() - k.r), 1);
        EXPECT_LE(std::abs(other->myXindex - k.c), 1);
        EXPECT_EQ(std::count(n.begin(), n.end(), other), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Board, NeighbourCount,
                         ::testing::Values(NeighbourCase{3, 4, 0, 0, 3},   // corner
                                           NeighbourCase{3, 4, 2, 3, 3},   // opposite corner
                                           NeighbourCase{3, 4, 0, 1, 5},   // edge
                                           NeighbourCase{3, 4, 1, 3, 5},   // side edge
                                           NeighbourCase{3, 4, 1, 1, 8},   // inner
                                           NeighbourCase{10, 10, 9, 9, 3}, // largest board
                                           NeighbourCase{1, 1, 0, 0, 0})); // 1 × 1

TEST_F(BoardTest, UpAndDownNeighboursFollowTheRows) {
    BuildBoard(3, 2, 1.0f, {}, false);
    // Top means the next higher row number; a cell on the border has a null link there.
    EXPECT_EQ(Cell(1, 1)->_topNeighbour, Cell(2, 1));
    EXPECT_EQ(Cell(1, 1)->_downNeighbour, Cell(0, 1));
    EXPECT_EQ(Cell(2, 0)->_topNeighbour, nullptr);
    EXPECT_EQ(Cell(0, 0)->_downNeighbour, nullptr);
}

TEST_F(BoardTest, BoardIsCentredOnTheOriginAndIndexedColumnByColumn) {
    BuildBoard(3, 4, 1.0f, {}, false);
    // Four columns at spacing 1 span 3, so x runs from -1.5 to 1.5; three rows span 2, so z runs
    // from -1 to 1.
    ExpectNear(Cell(0, 0)->transform()->position(), {-1.5f, 0, -1});
    ExpectNear(Cell(2, 3)->transform()->position(), {1.5f, 0, 1});
    ASSERT_EQ(grid->AllGridCells.size(), 12u);
    // Index 5 is column 1 × 3 rows + row 2, and the name gives the row first.
    EXPECT_EQ(grid->AllGridCells[5]->gameObject()->name(), "2-1");
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) EXPECT_EQ(grid->AllGridCells[static_cast<size_t>(c * 3 + r)], Cell(r, c));
    EXPECT_EQ(maker->_tempGridCells.size(), 12u);
    EXPECT_EQ(maker->_tempGridCells[1]->gameObject()->name(), "0-1");  // creation order is row by row
}

TEST_F(BoardTest, RebuildLeavesOneGridParentAndFreshCells) {
    BuildBoard(3, 3);
    // A raw pointer would dangle after the rebuild; the Ref tests false once its cell is gone.
    engine::Ref<GridCell> before = Cell(1, 1);
    maker->CreateGrid();
    Frames(2);
    int parents = 0;
    for (engine::Object* o : rt->objects())
        if (!o->IsDestroyed() && o->name() == "GRID_PARENT") ++parents;
    EXPECT_EQ(parents, 1);
    EXPECT_FALSE(before);  // destroyed with the old board (and freed by now)
    EXPECT_EQ(grid->AllGridCells.size(), 9u);
    EXPECT_FALSE(Cell(1, 1)->IsDestroyed());
    // Still 8, so no links to cells of the old board were carried over.
    EXPECT_EQ(Cell(1, 1)->_myNeighbours.size(), 8u);
}

TEST_F(BoardTest, RebuildTakesTheOldCellsOffTheMergeList) {
    MergeManager* merge = nullptr;
    rt->Batch([&] { merge = engine::Object::Create("Merge")->AddComponent<MergeManager>(); });
    data->CurrentTargetIndex = 1;  // one coin per cell: nothing can merge after the rebuild
    BuildBoard(2, 2);
    Fill(Cell(0, 0), 3, 4);
    Fill(Cell(1, 1), 2, 3);
    ASSERT_EQ(merge->SendMergeList().size(), 2u);
    maker->CreateGrid();
    // Checked with no frame in between: the list must be empty as soon as CreateGrid returns, or
    // it would still point at cells of the old board.
    EXPECT_TRUE(merge->SendMergeList().empty());
}

TEST_F(BoardTest, SameValueRegionIsCollectedWholeAndEmptyCellsTakeNoPart) {
    BuildBoard(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) Fill(Cell(r, c), 10 + r * 3 + c, 1);  // all different
    std::vector<GridCell*> found;
    Cell(1, 1)->SameValueNeighboursFind(found);
    // The values run from 10 to 18 without a repeat, and a cell with no equal neighbour does not
    // report even itself.
    EXPECT_TRUE(found.empty());

    Fill(Cell(0, 0), 7, 1);
    Fill(Cell(1, 1), 7, 2);
    Fill(Cell(2, 2), 7, 1);  // diagonal chain
    Fill(Cell(0, 2), 0, 0);  // empty cell
    found.clear();
    Cell(0, 0)->SameValueNeighboursFind(found);
    // The corners (0, 0) and (2, 2) do not touch, so the search has to spread through (1, 1). Here
    // the starting cell is part of the result.
    ASSERT_EQ(found.size(), 3u);
    for (GridCell* c : {Cell(0, 0), Cell(1, 1), Cell(2, 2)}) EXPECT_EQ(std::count(found.begin(), found.end(), c), 1);

    found.clear();
    Cell(0, 2)->SameValueNeighboursFind(found);  // a cell without coins
    EXPECT_TRUE(found.empty());
}

TEST_F(BoardTest, FirstLevelShowsTheAuthoredBoardWithTutorialMarks) {
    data->CurrentTargetIndex = 0;
    std::vector<GridData> authored;
    // Each entry is value, amount, tutorial mark. Entry 1 is value 2, one coin, marked, and lands
    // in cell (1, 0).
    for (int i = 0; i < 4; ++i) authored.push_back({i + 1, i % 3, i == 1});  // amounts 0, 1, 2, 0
    BuildBoard(2, 2, 1.0f, authored);
    for (int i = 0; i < 4; ++i) {
        GridCell* cell = grid->AllGridCells[static_cast<size_t>(i)];
        ASSERT_EQ(cell->MyCoins.size(), static_cast<size_t>(i % 3)) << "cell " << i;
        for (Coin* coin : cell->MyCoins) {
            EXPECT_EQ(coin->SendMyValue(), i + 1);
            EXPECT_EQ(coin->TutorialCoin, i == 1);
            EXPECT_EQ(coin->transform()->parent(), cell->transform());
        }
    }
}

TEST_F(BoardTest, LaterLevelsAndBadSnapshotsGiveSafeBoards) {
    // A later level: one random coin per cell inside the coin range.
    data->CurrentTargetIndex = 1;
    // The authored entry has value 9, five coins and a mark, each of which the checks below would
    // catch if it were used.
    BuildBoard(3, 3, 1.0f, {{9, 5, true}});
    for (GridCell* cell : grid->AllGridCells) {
        ASSERT_EQ(cell->MyCoins.size(), 1u);
        EXPECT_GE(cell->Value(), data->MinCoinValueData);
        EXPECT_LE(cell->Value(), data->MaxCoinValueData);
        EXPECT_FALSE(cell->MyCoins[0]->TutorialCoin);
    }

    // A snapshot longer than the board: the rest is ignored; one with a negative or
    // absurd amount is clamped; a shorter one gives random coins to the other cells.
    data->GridData.assign(12, GridData{5, 2, true});
    data->GridData[0].Amount = 0;
    data->GridData[1].Amount = -4;
    data->GridData[2].Amount = 1'000'000;
    engine::Debug::ClearLines();
    maker->CreateGrid();
    Frames(2);
    EXPECT_TRUE(Cell(0, 0)->MyCoins.empty());
    EXPECT_TRUE(Cell(1, 0)->MyCoins.empty());
    // With three rows, entries 0 to 2 fill column 0, so the amount of 1,000,000 belongs to cell
    // (2, 0) and is cut to 100.
    EXPECT_EQ(Cell(2, 0)->MyCoins.size(), 100u);
    EXPECT_EQ(Cell(2, 2)->MyCoins.size(), 2u);
    EXPECT_FALSE(Cell(2, 2)->MyCoins[0]->TutorialCoin);  // the snapshot's mark is not read
    EXPECT_GE(engine::Debug::CountPrefix("CoinMaker: the saved board has 12 entries for 9 cells"), 1);

    data->GridData.assign(4, GridData{6, 1, false});
    maker->CreateGrid();
    Frames(2);
    // Value 6 lies above the fixture's maximum of 4, so it can only come from the snapshot; cells
    // 4 to 8 must stay inside the random range.
    EXPECT_EQ(grid->AllGridCells[3]->Value(), 6);
    for (size_t i = 4; i < 9; ++i) {
        ASSERT_EQ(grid->AllGridCells[i]->MyCoins.size(), 1u);
        EXPECT_LE(grid->AllGridCells[i]->Value(), data->MaxCoinValueData);
    }
}

}  // namespace
