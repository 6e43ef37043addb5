// The whole game scene for the booster, shuffle and hint tests: the tutorial is
// done, the board is built, its coins have landed and the game is PLAYING with
// board input open. Presses go through the runtime's pointer, so a tap on a
// booster button goes through the UI's event system and a tap on a coin through
// the camera ray, as a player's would.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/Coin.h"
#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridCoinAnimationController.h"
#include "board/GridManager.h"
#include "board/Helper.h"
#include "board/MergeController.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "board/ShuffleManager.h"
#include "core/GameStateManager.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "scenes/GameSetup.h"
#include "scenes/JokerScene.h"

class JokerSceneTest : public ::testing::Test {
protected:
    using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;
    static constexpr float kFrame = 1.0f / 30.0f;

    std::unique_ptr<engine::Runtime> rt;
    std::string dataDir;
    engine::Vec2 pointer{0, 0};

    void SetUp() override {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("coinstack-jokers-" + std::string(info->test_suite_name()) + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        engine::RuntimeOptions opts;
        opts.assetsDir = COINSTACK_SOURCE_ASSETS;
        opts.dataDir = dataDir;
        rt = std::make_unique<engine::Runtime>(opts);
        RegisterGameScenes(*rt);
        rt->LoadSceneNow(1);
        Frames(1);
        Data()->DoneTutorial = true;
        Frames(1);
        Seconds(2.5f);
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        Frames(1);
        engine::Debug::ClearLines();
    }

    void TearDown() override {
        rt.reset();
        ResetGameStatics();
        std::filesystem::remove_all(dataDir);
    }

    // ---- time ----
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }

    // ---- game ----
    static MyGameData* Data() { return GlobalVariables::GameData->MyGameData.get(); }
    static GridCell* Cell(int r, int c) { return GridManager::Instance->CellAt(r, c); }
    static JokerManager* Jokers() { return JokerManager::Instance; }
    static JokerBase* Hammer() { return JokerManager::Instance->HammerJoker; }
    static JokerBase* PlusOne() { return JokerManager::Instance->PlusOneJoker; }
    static float Money() { return MoneyManager::Instance->_money; }
    static void SetMoney(float m) { MoneyManager::Instance->SetMoney(m); }
    static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
    static bool ShownByName(const char* name) { return engine::UI::FindShown(name) != nullptr; }
    static bool RingShown(GridCell* cell) { return cell->MyCoinsAnimationController->JokerDotCircle->activeSelf(); }
    /// Every coin of the cell is being scaled (a pulse, or the 0.2 s return of a stopped one).
    static bool Pulsing(GridCell* cell) {
        if (cell->MyCoins.empty()) return false;
        for (Coin* coin : cell->MyCoins)
            if (!engine::tween::IsTweening(coin->_coinModel->transform())) return false;
        return true;
    }

    /// The cell holds `amount` coins of `value` at rest (as the `set-cell` command does).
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
    /// Every cell one coin of its own value (20 + 10·row + column, above every goal and
    /// the coin range): no region of two, no merge, no joker ring.
    static void PaintDistinct() {
        for (GridCell* cell : GridManager::Instance->AllGridCells)
            Fill(cell, 20 + 10 * cell->Row() + cell->myXindex, 1);
    }

    // ---- pointer ----
    void Press(engine::Vec2 p) {
        pointer = p;
        rt->input().FeedPointerDown(p);
        Frames(1);
    }
    void Release() {
        rt->input().FeedPointerUp(pointer);
        Frames(1);
    }
    /// Press and release on the centre of a shown UI element.
    void Click(const char* name) {
        engine::Object* o = engine::UI::FindShown(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        Press(o->GetComponent<engine::RectTransform>()->ScreenCenter());
        Release();
    }
    /// Press and release on the cell's top coin.
    void Tap(GridCell* cell) {
        const engine::Vec3 top = cell->MyCoins.empty() ? cell->transform()->position()
                                                       : cell->MyCoins.back()->transform()->position();
        const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(top);
        Press({s.x, s.y});
        Release();
    }
};
