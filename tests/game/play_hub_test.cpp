// The gameplay hub: the selection tick follows the vibration switch, and a step
// of the coin range clears the cells that fall below it.
#include "engine/services/services.h"
#include "game_fixture.h"
#include "persistence/SettingsData.h"

namespace {

TEST_F(PlayTest, EveryCellAddedToAPathTicksOnlyWithVibrationOn) {
    for (bool vibration : {true, false}) {
        SCOPED_TRACE(vibration ? "vibration on" : "vibration off");
        Play();
        PaintDistinct();
        for (int c = 1; c <= 3; ++c) Fill(Cell(2, c), 7, 1);
        GlobalVariables::GameData->Settings->Vibration = vibration;
        const int before = engine::Haptics::Count(engine::HapticTypes::Selection);
        PressAndDrag({Cell(2, 1), Cell(2, 2), Cell(2, 3)});
        EXPECT_EQ(engine::Haptics::Count(engine::HapticTypes::Selection) - before, vibration ? 3 : 0);
        // Dropping the path back to two cells keeps it from stacking.
        DragTo(CellPoint(Cell(2, 2)));
        Release();
        Frames(2);
    }
}

TEST_F(PlayTest, RangeStepClearsTheCellsBelowTheNewMinimum) {
    Play();
    PaintDistinct();
    Data()->MinCoinValueData = 2;
    Data()->MaxCoinValueData = 5;
    Fill(Cell(1, 1), 1, 2);
    Fill(Cell(1, 2), 2, 4);
    Fill(Cell(1, 3), 3, 1);
    ASSERT_EQ(MergeManager::Instance->_canMergeList, std::vector<GridCell*>{Cell(1, 2)});
    GamePlayManager::Instance->IncreaseCoinValue();
    EXPECT_EQ(Data()->MinCoinValueData, 3);
    EXPECT_EQ(Data()->MaxCoinValueData, 6);
    EXPECT_TRUE(Cell(1, 1)->MyCoins.empty());
    EXPECT_TRUE(Cell(1, 2)->MyCoins.empty());
    EXPECT_EQ(Cell(1, 3)->MyCoins.size(), 1u);
    EXPECT_EQ(Cell(2, 2)->MyCoins.size(), 1u);  // 42: far above the range
    EXPECT_TRUE(MergeManager::Instance->_canMergeList.empty());
    // The sweep blocks input. Outside a merge press nothing else would refill the
    // swept cells, so the refill runs on the next frame and opens input again.
    EXPECT_TRUE(Input()->_ignoreRaycast);
    Seconds(1.0f);
    EXPECT_FALSE(Cell(1, 1)->MyCoins.empty());
    EXPECT_FALSE(Cell(1, 2)->MyCoins.empty());
    EXPECT_FALSE(Input()->_ignoreRaycast);
}

TEST_F(PlayTest, RangeStepInsideAMergeLeavesTheRefillToTheMerge) {
    Play();
    PaintDistinct();
    Data()->MinCoinValueData = 2;
    Data()->MaxCoinValueData = 5;
    Fill(Cell(1, 1), 1, 2);
    MergeManager::Instance->CanMerge = false;  // a merge press is running
    GamePlayManager::Instance->IncreaseCoinValue();
    Seconds(1.0f);
    EXPECT_TRUE(Cell(1, 1)->MyCoins.empty());
    EXPECT_TRUE(Input()->_ignoreRaycast);
    MergeManager::Instance->CanMerge = true;
}

}  // namespace
