// The goals and the screens in the whole game scene: screens per game state, the
// tester panel and its refill toggle, the stage rebuilt after the reward, and a stage
// left in the middle coming back after a restart from the real save file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Coin.h"
#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "core/GameStateManager.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "engine/storage/prefs.h"
#include "engine/ui/ui.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "levels/LevelManager.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SettingsData.h"
#include "scenes/GameSetup.h"
#include "scenes/HudScene.h"
#include "services/VibrationController.h"
#include "ui/MyUiManager.h"
#include "ui/UIManager.h"

namespace {

using States = Corvane::GameStatesFactory::GameStateFactory::GameStates;

class GoalsScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;
    std::unique_ptr<engine::Runtime> rt;
    std::unique_ptr<engine::script::Context> ctx;
    std::ostringstream out;
    std::string dataDir;

    void SetUp() override {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() / ("coinstack-goals-scene-" + std::string(info->name()))).string();
        std::filesystem::remove_all(dataDir);
        RegisterGameScript();
    }
    void TearDown() override {
        ctx.reset();
        rt.reset();
        GlobalVariables::Reset();
        ResetGameStatics();
        std::filesystem::remove_all(dataDir);
    }

    /// A new run of the game scene on the data folder (a restart when one ran before).
    void Launch() {
        ctx.reset();
        rt.reset();
        GlobalVariables::Reset();
        ResetGameStatics();
        engine::RuntimeOptions opts;
        opts.assetsDir = COINSTACK_SOURCE_ASSETS;
        opts.dataDir = dataDir;
        rt = std::make_unique<engine::Runtime>(opts);
        RegisterGameScenes(*rt);
        rt->LoadSceneNow(1);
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

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }
    void Run(const std::string& line) {
        engine::script::Outcome o = engine::script::RunLine(*ctx, line, 1);
        ASSERT_EQ(o.exitCode, 0) << line << ": " << o.message;
    }
    static MyGameData* Data() { return GlobalVariables::GameData->MyGameData.get(); }

    static std::vector<std::string> Screens() {
        std::vector<std::string> shown;
        for (const char* n : {hud::kMainMenuCanvasName, hud::kGamePlayCanvasName, hud::kStageCompleteCanvasName,
                              hud::kStageFailCanvasName})
            if (engine::UI::FindShown(n)) shown.push_back(n);
        return shown;
    }
    /// The board as (value, count) per cell in AllGridCells order.
    static std::vector<std::pair<int, int>> Board() {
        std::vector<std::pair<int, int>> b;
        for (GridCell* c : GridManager::Instance->AllGridCells)
            b.push_back({c->MyCoins.empty() ? 0 : c->MyCoins[0]->SendMyValue(), static_cast<int>(c->MyCoins.size())});
        return b;
    }
    /// The cell holds `amount` coins of `value` at rest (like the tester's set-cell).
    static void Fill(GridCell* cell, int value, int amount) {
        std::vector<Coin*> old = cell->MyCoins;
        for (Coin* coin : old) {
            coin->DestroySelf();
            cell->RemoveMyCoinList(coin);
        }
        for (int i = 0; i < amount; ++i) {
            Coin* coin = MyObjectPool::Instance->GetObjectFromPool(Coin::kPoolName)->GetComponent<Coin>();
            cell->AddMyCoinList(coin);
            coin->SetMyValue(value);
        }
        cell->SetMyCoinPositions();
    }
};

TEST_F(GoalsScene, TheScreensFollowTheGameState) {
    Launch();
    ASSERT_TRUE(GameStateManager::Instance);
    const std::string level = "Level " + std::to_string(LevelManager::Instance->_levelNumber);
    auto* text = engine::UI::FindShown("LevelText")->GetComponent<engine::Text>();
    using V = std::vector<std::string>;
    EXPECT_EQ(Screens(), (V{hud::kMainMenuCanvasName, hud::kGamePlayCanvasName}));
    EXPECT_EQ(text->text, level);

    struct Step {
        States state;
        V screens;
        HapticTypes haptic;
    } steps[] = {
        {States::PLAYING, {hud::kGamePlayCanvasName}, HapticTypes::SoftImpact},
        {States::LEVEL_COMPLETE, {hud::kStageCompleteCanvasName}, HapticTypes::Success},
        {States::LEVEL_FAIL, {hud::kStageFailCanvasName}, HapticTypes::Failure},
        {States::PAUSE, {hud::kStageFailCanvasName}, HapticTypes::None},  // no screen of its own
        {States::MAIN_MENU, {hud::kMainMenuCanvasName, hud::kGamePlayCanvasName}, HapticTypes::None},
        {States::PLAYING, {hud::kGamePlayCanvasName}, HapticTypes::SoftImpact},
    };
    for (const Step& s : steps) {
        const int before = s.haptic == HapticTypes::None ? 0 : VibrationController::PlayedCount(s.haptic);
        GameStateManager::Instance->ChangeState(s.state);
        EXPECT_EQ(Screens(), s.screens) << Corvane::GameStatesFactory::ToString(s.state);
        if (s.haptic != HapticTypes::None) EXPECT_EQ(VibrationController::PlayedCount(s.haptic), before + 1);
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
    EXPECT_EQ(Screens(), (V{hud::kStageCompleteCanvasName}));
    ui->OnFailButtonClicked();
    EXPECT_EQ(Screens(), (V{hud::kStageFailCanvasName}));
    Run("click RetryButton");
    EXPECT_EQ(Screens(), (V{hud::kGamePlayCanvasName}));
}

TEST_F(GoalsScene, TheTesterPanelOpensOnlyAfterTheTutorialAndKeepsTheRefillToggle) {
    Launch();
    GameStateManager::Instance->ChangeState(States::PLAYING);
    Frames(1);
    Run("click SettingsButton");  // the tutorial is not done: nothing
    EXPECT_FALSE(engine::UI::FindShown(hud::kTesterPanelName));

    Data()->DoneTutorial = true;
    Run("click SettingsButton");
    ASSERT_TRUE(engine::UI::FindShown(hud::kTesterPanelName));
    EXPECT_TRUE(CoinInputManager::Instance->_ignoreRaycast);
    EXPECT_FALSE(MyUiManager::Instance->StateToggle->isOn());
    Run("click RefillToggle");
    EXPECT_TRUE(MyUiManager::Instance->StateToggle->isOn());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Toggle", -1), 1);
    Run("click SettingsCross");
    EXPECT_FALSE(engine::UI::FindShown(hud::kTesterPanelName));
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
    ASSERT_TRUE(engine::UI::FindShown(hud::kContinueButtonName));
    const float before = MoneyManager::Instance->SendCurrentMoney();  // 20 + what the merges paid
    EXPECT_GE(before, 20 + 6 + 4);
    Run("click ContinueButton");
    Run("click ContinueButton");
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(MoneyManager::Instance->SendCurrentMoney(), before + 50);
    EXPECT_FALSE(TargetManager::IsNextTargetAnimation);
    EXPECT_FALSE(engine::UI::FindShown(hud::kPopUpName));
    // The rebuilt level plays set 1: 2 x9, 3 x6, 4 x3.
    ASSERT_EQ(TargetManager::Instance->targetCoins.size(), 3u);
    EXPECT_EQ(TargetManager::Instance->targetCoins[2]->SendMyValue(), 4);
    EXPECT_EQ(TargetManager::Instance->targetCoins[0]->_tempMergeAmount, 9);
    EXPECT_EQ(Data()->CurrentTargetIndex, 1);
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
