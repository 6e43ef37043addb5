// The whole game scene for the play-action tests: a player who has finished the
// tutorial starts the game (a save written by a first launch, then loaded by a
// second one), the board is built and its coins have landed. The pointer is fed
// through the runtime's InputState and the game is stepped frame by frame, so
// every press goes through the camera, the ray casts, the drag marker's trigger
// and the physics step exactly as a player's does.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/Coin.h"
#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "core/GameStateManager.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/storage/log.h"
#include "persistence/GlobalVariables.h"
#include "persistence/SaveLoadController.h"
#include "scenes/GameSetup.h"

class PlayTest : public ::testing::Test {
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
                   ("coinstack-play-" + std::string(info->test_suite_name()) + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        // First launch: a fresh record is written; the player finishes the tutorial.
        StartGame();
        Frames(1);
        GlobalVariables::GameData->MyGameData->DoneTutorial = true;
        GlobalVariables::GameData->Settings->Vibration = true;
        SaveLoadController::Instance->SaveGameData();
        rt.reset();
        ResetGameStatics();
        // The launch under test: the board is built and its coins land.
        StartGame();
        Frames(2);
        Seconds(2.5f);
    }

    void TearDown() override {
        rt.reset();
        ResetGameStatics();
        std::filesystem::remove_all(dataDir);
    }

    void StartGame() {
        engine::RuntimeOptions opts;
        opts.assetsDir = COINSTACK_SOURCE_ASSETS;
        opts.dataDir = dataDir;
        rt = std::make_unique<engine::Runtime>(opts);
        RegisterGameScenes(*rt);
        rt->LoadSceneNow(1);
    }

    // ---- time ----
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }

    // ---- game ----
    /// Enters PLAYING the way a level reset does, with board input open.
    void Play() {
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        Frames(1);
        ASSERT_FALSE(Input()->_ignoreRaycast);
    }
    static CoinInputManager* Input() { return CoinInputManager::Instance; }
    static CoinController* Path() { return CoinController::Instance; }
    static GridManager* Grid() { return GridManager::Instance; }
    static GridCell* Cell(int r, int c) { return GridManager::Instance->CellAt(r, c); }
    static MyGameData* Data() { return GlobalVariables::GameData->MyGameData.get(); }
    static engine::Vec3 MarkerPos() { return CoinController::Instance->transform()->position(); }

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
    /// Every cell one coin of its own value (20 + 10·row + column): no two cells can
    /// form a path and no value reaches a goal or the coin range.
    static void PaintDistinct() {
        for (GridCell* cell : GridManager::Instance->AllGridCells)
            Fill(cell, 20 + 10 * cell->Row() + cell->myXindex, 1);
    }
    /// [row, col] of every path cell.
    static std::vector<std::pair<int, int>> PathCells() {
        std::vector<std::pair<int, int>> out;
        for (GridCell* c : CoinController::Instance->_selectedGridCells) out.emplace_back(c->Row(), c->myXindex);
        return out;
    }

    // ---- pointer ----
    static engine::Vec2 ScreenOf(engine::Vec3 world) {
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static engine::Vec2 TopCoinPoint(GridCell* cell) {
        return ScreenOf(cell->MyCoins.empty() ? cell->transform()->position()
                                              : cell->MyCoins.back()->transform()->position());
    }
    static engine::Vec2 CellPoint(GridCell* cell) { return ScreenOf(cell->transform()->position()); }

    void Press(engine::Vec2 p) {
        pointer = p;
        rt->input().FeedPointerDown(p);
        Frames(1);
    }
    void MoveTo(engine::Vec2 p) {
        pointer = p;
        rt->input().FeedPointerMove(p);
        Frames(1);
    }
    void Release() {
        rt->input().FeedPointerUp(pointer);
        Frames(1);
    }
    /// The finger travels in a straight line to `p` in `frames` frames.
    void DragTo(engine::Vec2 p, int frames = 5) {
        const engine::Vec2 from = pointer;
        for (int f = 1; f <= frames; ++f) MoveTo(from + (p - from) * (static_cast<float>(f) / frames));
    }
    /// Press on the top coin of the first cell, then drag through the others.
    void PressAndDrag(const std::vector<GridCell*>& cells) {
        Press(TopCoinPoint(cells[0]));
        MoveTo(CellPoint(cells[0]));
        for (size_t i = 1; i < cells.size(); ++i) DragTo(CellPoint(cells[i]));
    }
};
