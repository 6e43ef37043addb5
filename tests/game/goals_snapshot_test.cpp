// Board and goal snapshots in the save record: nothing during the tutorial, one entry
// per cell with emptied cells saved as one new coin of the set's range, and the goal
// amounts as whole numbers.
#include "board/GridDataSaver.h"
#include "game_fixture.h"
#include "goals/TargetCoin.h"
#include "goals/TargetCoinsDataSaver.h"
#include "goals/TargetManager.h"

namespace {

class Snapshots : public BoardTest {
protected:
    TargetManager* targets = nullptr;
    void SetUp() override {
        BoardTest::SetUp();
        rt->Batch([this] { targets = engine::Object::Create("Targets")->AddComponent<TargetManager>(); });
    }
    /// The set being played and its goal entries (after the board start chose its own).
    void Goals() {
        targets->ClearPreviousTargets();
        targets->_currentTargetHolder.LevelCoinMinValue = 3;
        targets->_currentTargetHolder.LevelCoinMaxValue = 6;
        for (float left : {2.9f, 0.0f, 7.0f}) {
            auto* e = engine::Object::Create("Entry")->AddComponent<TargetCoin>();
            e->_mergeAmount = left;
            targets->targetCoins.push_back(e);
        }
    }
};

TEST_F(Snapshots, NothingIsWrittenDuringTheTutorial) {
    BuildBoard(2, 3);
    Goals();
    data->DoneTutorial = false;
    data->GridData = {{9, 9, true}};
    data->TargetCoinAmounts = {4};
    GridDataSaver::SaveOnStageGridData();
    TargetCoinsDataSaver::SaveTargetCoins();
    EXPECT_EQ(data->GridData, (std::vector<GridData>{{9, 9, true}}));
    EXPECT_EQ(data->TargetCoinAmounts, (std::vector<int>{4}));
}

TEST_F(Snapshots, EveryCellIsSavedAndAnEmptiedOneAsOneCoinOfTheRange) {
    BuildBoard(2, 3);
    Goals();
    Fill(Cell(0, 0), 5, 4);
    Fill(Cell(1, 2), 2, 1);
    data->GridDataStruct = {7, 7, true};
    for (int round = 0; round < 40; ++round) {
        Fill(Cell(1, 1), 1, 0);  // emptied by a move
        GridDataSaver::SaveOnStageGridData();
        ASSERT_EQ(data->GridData.size(), 6u);  // column-major, like AllGridCells
        EXPECT_EQ(data->GridData[0], (GridData{5, 4, false}));
        EXPECT_EQ(data->GridData[5], (GridData{2, 1, false}));
        const GridData& emptied = data->GridData[3];  // row 1, column 1
        EXPECT_EQ(emptied.Amount, 1);
        EXPECT_GE(emptied.Value, 3);
        EXPECT_LE(emptied.Value, 5);
        for (const GridData& g : data->GridData) EXPECT_FALSE(g.IsTutorialCoin);
        EXPECT_EQ(data->GridDataStruct, (GridData{0, 0, false}));
    }
}

TEST_F(Snapshots, GoalAmountsAreSavedAsWholeNumbersInBarOrder) {
    Goals();
    data->TargetCoinAmounts = {1, 1, 1, 1};
    TargetCoinsDataSaver::SaveTargetCoins();
    EXPECT_EQ(data->TargetCoinAmounts, (std::vector<int>{2, 0, 7}));
}

}  // namespace
