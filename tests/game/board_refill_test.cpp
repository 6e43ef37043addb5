// Refill: stacks drop whole into empty cells below them, new coins wait beyond the top
// row, and every pass ends with the completion call.
#include "board/CoinMovementController.h"
#include "game_fixture.h"

namespace {

class RefillTest : public BoardTest {
protected:
    /// A 5-row, 1-column board whose cells hold values 10..14 (2 coins each), at rest.
    void BuildColumn() {
        BuildBoard(5, 1, 1.0f);
        for (int r = 0; r < 5; ++r) Fill(Cell(r, 0), 10 + r, 2);
    }
};

TEST_F(RefillTest, GetMyCoinsHandsOverTheLiveStackAbove) {
    BuildColumn();
    Fill(Cell(1, 0), 0, 0);
    Fill(Cell(2, 0), 0, 0);
    const std::vector<Coin*>& got = Cell(1, 0)->GetMyCoins(1);
    EXPECT_EQ(&got, &Cell(3, 0)->MyCoins);  // the live list, not a copy

    std::vector<Coin*> moved = Cell(3, 0)->MyCoins;
    Cell(1, 0)->SetNewCoin(Cell(1, 0)->GetMyCoins(1));
    EXPECT_TRUE(Cell(3, 0)->MyCoins.empty());
    EXPECT_EQ(Cell(1, 0)->MyCoins, moved);  // same coins, same order
    for (Coin* c : moved) EXPECT_EQ(c->SendMyGridCell(), Cell(1, 0));
}

TEST_F(RefillTest, EmptyColumnUpToTheTopGetsANewCoinBeyondTheTopCell) {
    BuildColumn();
    Fill(Cell(3, 0), 0, 0);
    Fill(Cell(4, 0), 0, 0);
    const std::vector<Coin*>& got = Cell(3, 0)->GetMyCoins(3);
    ASSERT_EQ(got.size(), 1u);
    const engine::Vec3 top = Cell(4, 0)->transform()->position();
    ExpectNear(got[0]->transform()->position(), top + engine::Vec3(0, 1.5f, 1.5f));
    EXPECT_GE(got[0]->SendMyValue(), 1);
    EXPECT_LE(got[0]->SendMyValue(), 4);
}

TEST_F(RefillTest, HoleInAColumnPullsEveryStackAboveDownOneCell) {
    BuildColumn();
    std::vector<Coin*> row3 = Cell(3, 0)->MyCoins, row4 = Cell(4, 0)->MyCoins;
    Fill(Cell(2, 0), 0, 0);
    grid->StartFill();
    EXPECT_EQ(Cell(2, 0)->MyCoins, row3);
    EXPECT_EQ(Cell(3, 0)->MyCoins, row4);
    ASSERT_EQ(Cell(4, 0)->MyCoins.size(), 1u);
    const engine::Vec3 top = Cell(4, 0)->transform()->position();
    // The new coin for row 4 waits 2 units above and 2 beyond the top cell.
    ExpectNear(Cell(4, 0)->MyCoins[0]->transform()->position(), top + engine::Vec3(0, 2, 2));
    EXPECT_EQ(Cell(1, 0)->Value(), 11);
    Seconds(1.5f);
    for (int r = 0; r < 5; ++r)
        for (size_t i = 0; i < Cell(r, 0)->MyCoins.size(); ++i)
            ExpectNear(Cell(r, 0)->MyCoins[i]->transform()->localPosition(), {0, GridCell::kCoinStep * static_cast<float>(i), 0});
}

TEST_F(RefillTest, FullyEmptiedColumnGetsOneCoinPerCellFromStaggeredStarts) {
    BuildColumn();
    for (int r = 0; r < 5; ++r) Fill(Cell(r, 0), 0, 0);
    grid->StartFill();
    const engine::Vec3 top = Cell(4, 0)->transform()->position();
    for (int r = 0; r < 5; ++r) {
        ASSERT_EQ(Cell(r, 0)->MyCoins.size(), 1u) << "row " << r;
        const float k = 0.5f * static_cast<float>(r);
        ExpectNear(Cell(r, 0)->MyCoins[0]->transform()->position(), top + engine::Vec3(0, k, k));
    }
}

TEST_F(RefillTest, EveryPassEndsWithTheCompletionCallEvenWithNothingToFill) {
    BuildBoard(2, 2);
    GridCell* cell = Cell(0, 0);
    cell->MyCoinsOnMove = true;
    cell->MyCoinMovementController->AddedCoinCount = 3;
    cell->MyCoins[0]->transform()->SetLocalPosition({0, 2, 0});
    grid->StartFill();
    grid->StartFill();  // a second pass in the same frame runs too
    EXPECT_TRUE(grid->_filling);
    Seconds(0.5f);
    EXPECT_TRUE(cell->MyCoinsOnMove);  // not before CoinMoveSpeed (0.6 s)
    Seconds(0.2f);
    EXPECT_FALSE(cell->MyCoinsOnMove);
    EXPECT_EQ(cell->MyCoinMovementController->AddedCoinCount, 0);
    ExpectNear(cell->MyCoins[0]->transform()->localPosition(), {0, 0, 0});
}

TEST_F(RefillTest, TimerFiresAtItsTargetTime) {
    BuildColumn();
    Fill(Cell(0, 0), 0, 0);
    grid->SetTargetTime(0.3f);
    grid->StartFillTimer();
    Frames(8);  // 0.267 s
    EXPECT_TRUE(Cell(0, 0)->MyCoins.empty());
    Frames(2);
    EXPECT_FALSE(Cell(0, 0)->MyCoins.empty());
    EXPECT_TRUE(grid->_filling);
}

}  // namespace
