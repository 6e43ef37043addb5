// The goals and the screens in the whole game scene: screens per game state, the
// tester panel and its refill toggle, the stage rebuilt after the reward, and a stage
// left in the middle coming back after a restart from the real save file.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/CoinInputManager.h"
#include "core/GameStateManager.h"
#include "engine/script/script.h"
#include "engine/storage/prefs.h"
#include "game_fixture.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "levels/LevelManager.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SettingsData.h"
#include "scenes/UiScene.h"
#include "services/VibrationController.h"
#include "ui/MyUiManager.h"
#include "ui/UIManager.h"

namespace {

using States = Corvane::GameStatesFactory::GameStateFactory::GameStates;

class GoalsScene : public GameTestBase {
protected:
    std::unique_ptr<engine::script::Context> ctx;
    std::ostringstream out;

    void SetUp() override {
        GameTestBase::SetUp();
        RegisterGameScript();
    }
    void TearDown() override {
        ctx.reset();  // it holds the runtime
        GameTestBase::TearDown();
    }

    /// A new run of the game scene on the data folder (a restart when one ran before).
    void Launch() {
        ctx.reset();
        Restart();
        ctx = std::make_unique<engine::script::Context>(*rt, out);
        Frames(3);
    }
    /// Writes a save in which the tutorial is done, then starts the game on it.
    void LaunchPastTutorial(int targetIndex = 0) {
        Launch();
        Data()->DoneTutorial = true;
        Data()->CurrentTargetIndex = targetIndex;
        SaveLoadController::Instance->SaveGameData();
        Launch();
    }

    void Run(const std::string& line) {
        engine::script::Outcome o = engine::script::RunLine(*ctx, line, 1);
        ASSERT_EQ(o.exitCode, 0) << line << ": " << o.message;
    }

    static std::vector<std::string> Screens() {
        std::vector<std::string> shown;
        for (const char* n : {ui::kMainMenuCanvasName, ui::kGamePlayCanvasName, ui::kStageCompleteCanvasName,
                              ui::kStageFailCanvasName})
            if (engine::UI::FindShown(n)) shown.push_back(n);
        return shown;
    }
};

TEST_F(GoalsScene, TheScreensFollowTheGameState) {
    Launch();
    ASSERT_TRUE(GameStateManager::Instance);
    // The header: the level and the stage (the target set, from 1).
    const std::string level = "Level " + std::to_string(LevelManager::Instance->_levelNumber) + " \u00b7 Stage 1";
    auto* text = engine::UI::FindShown("LevelText")->GetComponent<engine::Text>();
    using V = std::vector<std::string>;
    EXPECT_EQ(Screens(), (V{ui::kMainMenuCanvasName, ui::kGamePlayCanvasName}));
    EXPECT_EQ(text->text, level);

    struct Step {
        States state;
        V screens;
        HapticTypes haptic;
    } steps[] = {
        {States::PLAYING, {ui::kGamePlayCanvasName}, HapticTypes::SoftImpact},
        {States::LEVEL_COMPLETE, {ui::kStageCompleteCanvasName}, HapticTypes::Success},
        {States::LEVEL_FAIL, {ui::kStageFailCanvasName}, HapticTypes::Failure},
        {States::PAUSE, {ui::kStageFailCanvasName}, HapticTypes::None},  // no screen of its own
        {States::MAIN_MENU, {ui::kMainMenuCanvasName, ui::kGamePlayCanvasName}, HapticTypes::None},
        {States::PLAYING, {ui::kGamePlayCanvasName}, HapticTypes::SoftImpact},
    };
    for (const Step& s : steps) {
        const int before = s.haptic == HapticTypes::None ? 0 : VibrationController::PlayedCount(s.haptic);
        GameStateManager::Instance->ChangeState(s.state);
        EXPECT_EQ(Screens(), s.screens) << Corvane::GameStatesFactory::ToString(s.state);
        if (s.haptic != HapticTypes::None) {
            EXPECT_EQ(VibrationController::PlayedCount(s.haptic), before + 1);
        }
        EXPECT_EQ(text->text, level);
    }
    EXPECT_TRUE(engine::UI::FindShown("HapticOn"));

    // Vibration off: the haptics button shows it, and entering PLAYING plays nothing.
    Run("click HapticButton");
    EXPECT_FALSE(GlobalVariables::GameData->Settings->Vibration);
    const int soft = VibrationController::PlayedCount(HapticTypes::SoftImpact);
    GameStateManager::Instance->ChangeState(States::PLAYING);
    EXPECT_EQ(VibrationController::PlayedCount(HapticTypes::SoftImpact), soft);
    EXPECT_TRUE(engine::UI::FindShown("HapticOff"));
    EXPECT_FALSE(engine::UI::FindShown("HapticOn"));

    // The test buttons of the tester panel force the end screens.
    UIManager* ui = rt->FindObjectOfType<UIManager>();
    ui->OnWinButtonClicked();
    EXPECT_EQ(Screens(), (V{ui::kStageCompleteCanvasName}));
    ui->OnFailButtonClicked();
    EXPECT_EQ(Screens(), (V{ui::kStageFailCanvasName}));
    Run("click RetryButton");
    EXPECT_EQ(Screens(), (V{ui::kGamePlayCanvasName}));
}

TEST_F(GoalsScene, TheTesterPanelOpensOnlyAfterTheTutorialAndKeepsTheRefillToggle) {
    development = true;  // the tester's settings button shows in development builds only
    Launch();
    GameStateManager::Instance->ChangeState(States::PLAYING);
    Frames(1);
    Run("click SettingsButton");  // the tutorial is not done: nothing
    EXPECT_FALSE(engine::UI::FindShown(ui::kTesterPanelName));

    Data()->DoneTutorial = true;
    Run("click SettingsButton");
    ASSERT_TRUE(engine::UI::FindShown(ui::kTesterPanelName));
    EXPECT_TRUE(CoinInputManager::Instance->_ignoreRaycast);
    EXPECT_FALSE(MyUiManager::Instance->StateToggle->isOn());
    Run("click RefillToggle");
    EXPECT_TRUE(MyUiManager::Instance->StateToggle->isOn());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Toggle", -1), 1);
    Run("click SettingsCross");
    EXPECT_FALSE(engine::UI::FindShown(ui::kTesterPanelName));
    EXPECT_FALSE(CoinInputManager::Instance->_ignoreRaycast);

    SaveLoadController::Instance->SaveGameData();
    Launch();  // the toggle comes back from the preference
    EXPECT_TRUE(MyUiManager::Instance->StateToggle->isOn());
}

TEST_F(GoalsScene, ContinueAfterTheLastTargetPaysFiftyAndRebuildsTheLevelForTheNextSet) {
    LaunchPastTutorial();
    Seconds(2);
    Run("state PLAYING");
    Seconds(2);
    ASSERT_EQ(TargetManager::Instance->targetCoins.size(), 2u);  // set 0 of the level: 2 x6, 3 x4
    Run("set money 20");
    // Two cells of the board become mergeable cells of the two target values.
    GridCell* a = GridManager::Instance->CellAt(0, 0);
    GridCell* b = GridManager::Instance->CellAt(0, 2);
    Fill(a, 2, 6);
    Fill(b, 3, 4);
    Run("click MergeButton");
    Seconds(1.0f);
    EXPECT_TRUE(TargetManager::IsNextTargetAnimation);
    EXPECT_EQ(Data()->CurrentTargetIndex, 1);
    Seconds(3.0f);
    ASSERT_TRUE(engine::UI::FindShown(ui::kContinueButtonName));
    const float before = MoneyManager::Instance->SendCurrentMoney();  // 20 + what the merges paid
    EXPECT_GE(before, 20 + 6 + 4);
    Run("click ContinueButton");
    Run("click ContinueButton");
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(MoneyManager::Instance->SendCurrentMoney(), before + 50);
    EXPECT_FALSE(TargetManager::IsNextTargetAnimation);
    EXPECT_FALSE(engine::UI::FindShown(ui::kPopUpName));
    // The rebuilt level plays set 1: 2 x9, 3 x6, 4 x3.
    ASSERT_EQ(TargetManager::Instance->targetCoins.size(), 3u);
    EXPECT_EQ(TargetManager::Instance->targetCoins[2]->SendMyValue(), 4);
    EXPECT_EQ(TargetManager::Instance->targetCoins[0]->_tempMergeAmount, 9);
    EXPECT_EQ(Data()->CurrentTargetIndex, 1);
}

TEST_F(GoalsScene, AStageClosedWithEveryTargetMetCompletesAfterTheRestart) {
    // Closed between the last count-down and the sequence: the save holds the
    // old index with every amount at 0.
    LaunchPastTutorial();
    Data()->TargetCoinAmounts = {0, 0};
    Data()->CurrentMoney = 7;
    Run("quit");

    Launch();
    ASSERT_EQ(TargetManager::Instance->targetCoins.size(), 2u);
    for (TargetCoin* e : TargetManager::Instance->targetCoins) EXPECT_EQ(e->_mergeAmount, 0);
    Run("press 540 1700");  // the first tap on the main menu starts play
    Run("release");
    Seconds(4.0f);
    EXPECT_TRUE(TargetManager::IsNextTargetAnimation);
    EXPECT_EQ(Data()->CurrentTargetIndex, 1);
    ASSERT_TRUE(engine::UI::FindShown(ui::kContinueButtonName));
    Run("click ContinueButton");
    Run("click ContinueButton");
    Seconds(4.0f);
    EXPECT_FLOAT_EQ(MoneyManager::Instance->SendCurrentMoney(), 7 + 50);
    EXPECT_FALSE(TargetManager::IsNextTargetAnimation);
    // The next set, played from its start, and the sequence does not come again.
    ASSERT_EQ(TargetManager::Instance->targetCoins.size(), 3u);
    EXPECT_EQ(TargetManager::Instance->targetCoins[0]->_tempMergeAmount, 9);
    Seconds(4.0f);
    EXPECT_EQ(Data()->CurrentTargetIndex, 1);
    EXPECT_FALSE(engine::UI::FindShown(ui::kPopUpName));
}

TEST_F(GoalsScene, AStageLeftInTheMiddleComesBackAfterARestart) {
    LaunchPastTutorial(2);  // set 2: 3 x9, 4 x6, 5 x3
    Run("state PLAYING");
    Seconds(2);
    ASSERT_EQ(TargetManager::Instance->targetCoins.size(), 3u);
    Fill(GridManager::Instance->CellAt(1, 1), 3, 4);
    Run("click MergeButton");
    Seconds(2.0f);  // merged, paid, refilled and snapped
    EXPECT_EQ(TargetManager::Instance->targetCoins[0]->_tempMergeAmount, 5);
    const auto board = Board();
    ASSERT_EQ(Data()->GridData.size(), board.size());
    Run("quit");

    Launch();
    EXPECT_EQ(Data()->CurrentTargetIndex, 2);
    Seconds(2);
    EXPECT_EQ(Board(), board);
    std::vector<float> remaining;
    for (TargetCoin* e : TargetManager::Instance->targetCoins) remaining.push_back(e->_tempMergeAmount);
    EXPECT_EQ(remaining, (std::vector<float>{5, 6, 3}));
}

}  // namespace
