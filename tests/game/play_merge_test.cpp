// Merging through the merge button on the playing screen: every listed cell
// collapses into the next value with the extra coins of big merges, cells below
// MinMergeAmount are not listed, and a second press during a merge is ignored.
#include "board/MergeController.h"
#include "engine/ui/ui.h"
#include "goals/MoneyManager.h"
#include "levels/LevelManager.h"
#include "game_fixture.h"
#include "scenes/BoardScene.h"

namespace {

bool RingShown(GridCell* cell) { return cell->MyMergeController->_mergeDotCircle->activeSelf(); }

class PlayMergeTest : public PlayTest {
protected:
    GridCell* small = nullptr;  // 3 coins of 2
    GridCell* big = nullptr;    // 6 coins of 5
    GridCell* shortOne = nullptr;  // MinMergeAmount − 1 coins

    void SetUp() override {
        PlayTest::SetUp();
        Play();
        // A range far above the merged values: no range step sweeps the board here.
        Data()->MinCoinValueData = 1;
        Data()->MaxCoinValueData = 90;
        PaintDistinct();
        small = Cell(1, 1);
        big = Cell(4, 4);
        shortOne = Cell(2, 3);
        Fill(small, 2, 3);
        Fill(big, 5, 6);
        Fill(shortOne, 9, Data()->MinMergeAmount - 1);
        Frames(1);
    }
    void PressMergeButton() { Click(board::kMergeButtonName); }
};

TEST_F(PlayMergeTest, ListedCellsAreRingedAndTheButtonShows) {
    EXPECT_EQ(MergeManager::Instance->_canMergeList, (std::vector<GridCell*>{small, big}));
    EXPECT_TRUE(RingShown(small));
    EXPECT_TRUE(RingShown(big));
    EXPECT_FALSE(RingShown(shortOne));
    EXPECT_NE(engine::UI::FindShown(board::kMergeButtonName), nullptr);
    EXPECT_EQ(engine::UI::FindShown(board::kNoMergeButtonName), nullptr);
    // Emptying the list swaps the button for its inactive look.
    Fill(small, 2, 1);
    Fill(big, 5, 2);
    EXPECT_TRUE(MergeManager::Instance->_canMergeList.empty());
    EXPECT_EQ(engine::UI::FindShown(board::kMergeButtonName), nullptr);
    EXPECT_NE(engine::UI::FindShown(board::kNoMergeButtonName), nullptr);
}

TEST_F(PlayMergeTest, OnePressMergesEveryListedCellOnce) {
    const float moneyBefore = MoneyManager::Instance->_money;
    PressMergeButton();
    EXPECT_FALSE(MergeManager::Instance->CanMerge);
    Frames(1);
    PressMergeButton();  // 0.1 s after the first press: ignored
    Seconds(0.6f);

    EXPECT_EQ(small->MyCoins.size(), 1u);
    EXPECT_EQ(small->Value(), 3);
    EXPECT_EQ(big->MyCoins.size(), 2u);  // 6 coins: 1 + ⌊6/5⌋
    EXPECT_EQ(big->Value(), 6);
    for (Coin* coin : big->MyCoins) EXPECT_EQ(coin->SendMyValue(), 6);
    EXPECT_EQ(shortOne->MyCoins.size(), static_cast<size_t>(Data()->MinMergeAmount - 1));
    EXPECT_EQ(shortOne->Value(), 9);
    EXPECT_TRUE(MergeManager::Instance->CanMerge);
    EXPECT_TRUE(MergeManager::Instance->_canMergeList.empty());
    EXPECT_FALSE(RingShown(small));
    EXPECT_FALSE(big->MyCoinsOnMove);
    // Each cell pays 2·(coins left) + 2 once its cash lands: 4 + 6.
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(MoneyManager::Instance->_money - moneyBefore, 10.0f);
}

TEST_F(PlayMergeTest, BigMergesLeaveOneExtraCoinPerFive) {
    struct Case {
        int coins;
        size_t left;
    };
    for (Case k : {Case{4, 1}, Case{5, 2}, Case{10, 3}, Case{14, 3}}) {
        SCOPED_TRACE(k.coins);
        Fill(small, 2, k.coins);
        Fill(big, 5, 1);
        Frames(1);
        PressMergeButton();
        Seconds(0.7f);
        EXPECT_EQ(small->MyCoins.size(), k.left);
        for (Coin* coin : small->MyCoins) EXPECT_EQ(coin->SendMyValue(), 3);
        // At rest, stacked in order.
        for (size_t i = 0; i < small->MyCoins.size(); ++i)
            EXPECT_NEAR(small->MyCoins[i]->transform()->localPosition().y, GridCell::kCoinStep * static_cast<float>(i),
                        1e-4f);
    }
}

TEST_F(PlayMergeTest, PressWhileABoosterIsArmedDoesNothing) {
    CoinInputManager::FunctionalClick = true;
    PressMergeButton();
    Seconds(0.6f);
    EXPECT_EQ(small->MyCoins.size(), 3u);
    EXPECT_EQ(small->Value(), 2);
    EXPECT_TRUE(MergeManager::Instance->CanMerge);
}

}  // namespace

namespace {

// A press on the merge button must not also land on a coin: on every authored
// board the button and its inactive look stay clear of every cell and its stack.
TEST_F(PlayTest, MergeButtonLeavesEveryAuthoredBoardFree) {
    Play();
    engine::Object* button = MergeManager::Instance->_mergeButton->gameObject();
    for (int level = 1; level <= 4; ++level) {
        LevelManager::Instance->LoadLevelManually(level);
        Frames(3);
        Fill(Cell(0, 0), 2, 3);  // something to merge: the button shows
        Frames(1);
        ASSERT_NE(engine::UI::FindShown(board::kMergeButtonName), nullptr);
        const auto r = button->GetComponent<engine::RectTransform>()->ScreenRect();
        ASSERT_GT(r.w, 0.0f);
        for (GridCell* cell : Grid()->AllGridCells)
            for (float dx : {-0.5f, 0.5f})
                for (float dz : {-0.5f, 0.5f})
                    for (float y : {0.0f, 1.0f}) {  // a stack of six coins reaches 1.0 up
                        const engine::Vec2 s = ScreenOf(cell->transform()->position() + engine::Vec3(dx, y, dz));
                        EXPECT_FALSE(s.x > r.x && s.x < r.x + r.w && s.y > r.y && s.y < r.y + r.h)
                            << "level " << level << " cell " << cell->gameObject()->name() << " at " << s.x << ","
                            << s.y << " under the button " << r.x << "," << r.y << " " << r.w << "x" << r.h;
                    }
    }
}

}  // namespace

namespace {

// A fast player presses merge and at once drags over the collapsing cell and two
// neighbours of its old value. The collapsing cell takes no part in a path, so
// the release stacks nothing and no cell ends up holding coins of two values.
TEST_F(PlayMergeTest, CellThatIsMergingNeitherStartsNorJoinsAPath) {
    Fill(Cell(1, 2), 2, 1);
    Fill(Cell(1, 3), 2, 1);
    PressMergeButton();
    for (const std::vector<GridCell*>& path :
         {std::vector<GridCell*>{small, Cell(1, 2), Cell(1, 3)}, std::vector<GridCell*>{Cell(1, 3), Cell(1, 2), small}}) {
        PressAndDrag(path);
        EXPECT_LE(PathCells().size(), 2u);
        Release();
    }
    Seconds(1.0f);
    for (GridCell* cell : Grid()->AllGridCells)
        for (Coin* coin : cell->MyCoins) EXPECT_EQ(coin->SendMyValue(), cell->Value()) << cell->gameObject()->name();
    EXPECT_EQ(small->MyCoins.size(), 1u);
    EXPECT_EQ(small->Value(), 3);
    EXPECT_EQ(Cell(1, 2)->MyCoins.size(), 1u);
    EXPECT_EQ(Cell(1, 3)->MyCoins.size(), 1u);
}

}  // namespace

namespace {

TEST_F(PlayMergeTest, MergeAmountBelowOneListsNoEmptyCell) {
    Data()->MinMergeAmount = 0;
    Fill(Cell(3, 3), 1, 0);
    Fill(Cell(3, 4), 8, 1);
    const auto& list = MergeManager::Instance->_canMergeList;
    EXPECT_EQ(std::count(list.begin(), list.end(), Cell(3, 3)), 0);
    EXPECT_EQ(std::count(list.begin(), list.end(), Cell(3, 4)), 1);
    EXPECT_EQ(engine::Debug::CountPrefix("MinMergeAmount 0 is outside 1.."), 1);
}

}  // namespace

namespace {

// A merge pressed while a stack still flies onto the merging cell: the coins that
// collapse go back to the pool and must not keep flying or land in their old cell.
TEST_F(PlayMergeTest, MergePressedDuringAStackFlightLeavesNoCoinFlying) {
    GridCell* a = Cell(5, 0);
    GridCell* b = Cell(5, 1);
    GridCell* target = Cell(5, 2);
    Fill(a, 8, 1);
    Fill(b, 8, 1);
    Fill(target, 8, 2);
    Frames(1);
    PressAndDrag({a, b, target});
    Release();
    Seconds(0.1f);  // the stacked coins are still in the air
    PressMergeButton();
    Seconds(0.35f);  // the collapsed coins are back in the pool; the stack's flight is not over
    for (Coin* coin : rt->FindObjectsOfType<Coin>(true))
        if (!coin->SendMyGridCell()) {
            EXPECT_FALSE(engine::tween::IsTweening(coin->transform())) << "a pooled coin still flies";
        }
    Seconds(3);
    for (GridCell* cell : Grid()->AllGridCells) {
        ASSERT_FALSE(cell->MyCoins.empty()) << cell->gameObject()->name();
        for (Coin* coin : cell->MyCoins) {
            EXPECT_EQ(coin->SendMyValue(), cell->Value()) << cell->gameObject()->name();
            EXPECT_EQ(coin->SendMyGridCell(), cell);
        }
    }
}

}  // namespace
