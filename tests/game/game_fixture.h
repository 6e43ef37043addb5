// The ground every game test fixture stands on (BoardTest, GoalsTest, PlayTest,
// JokerSceneTest and the scene tests built on them):
//   set-up   a data folder of the test's own, clean class-level state, a quiet log,
//            a runtime on the source assets, the whole game started and restarted;
//   time     the loop stepped at a fixed 1/30 s, by frames or by seconds;
//   board    the tester's set-ups: a cell filled with coins at rest, a board of
//            distinct values, the board read back as (value, coins) per cell;
//   pointer  presses, drags and releases fed through the runtime's InputState, so
//            every press goes through the camera, the ray casts and the UI's event
//            system exactly as a player's does.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MyObjectPool.h"
#include "core/GameStateFactory.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "scenes/GameSetup.h"

class GameTestBase : public ::testing::Test {
protected:
    using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;
    /// Seconds per frame of every test run.
    static constexpr float kFrame = 1.0f / 30.0f;

    std::unique_ptr<engine::Runtime> rt;
    /// The runtime's data folder; BeginTest names it, TearDown removes it.
    std::string dataDir;
    /// Where the pointer is: the last press or move, in screen pixels.
    engine::Vec2 pointer{0, 0};

    // ---- set-up ----

    /// A folder of this test alone (ctest runs tests in parallel processes).
    static std::filesystem::path ScratchDir(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
        for (char& ch : test)
            if (ch == '/') ch = '_';
        return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + "-" + test);
    }
    /// Clean class-level state, a quiet log and an empty data folder named after `prefix` and the test.
    void BeginTest(const std::string& prefix) {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        dataDir = ScratchDir(prefix).string();
        std::filesystem::remove_all(dataDir);
    }
    /// Launch development builds (debug objects and the tester's settings button shown).
    bool development = false;
    /// The device the runtime runs as ("desktop", "android" or "ios").
    std::string platform = "desktop";
    /// A runtime on `assetsDir` and the test's data folder, no scene loaded.
    void MakeRuntime(const std::string& assetsDir = COINSTACK_SOURCE_ASSETS) {
        engine::RuntimeOptions opts;
        opts.assetsDir = assetsDir;
        opts.dataDir = dataDir;
        opts.development = development;
        opts.platform = platform;
        rt = std::make_unique<engine::Runtime>(opts);
    }
    /// A launch of the game: a runtime with the game's scenes, the game scene loaded (no frame run yet).
    void StartGame() {
        MakeRuntime();
        RegisterGameScenes(*rt);
        rt->LoadSceneNow(1);
    }
    /// Ends the running game and launches it again on the same data folder.
    void Restart() {
        rt.reset();
        ResetGameStatics();
        StartGame();
    }

    void TearDown() override {
        rt.reset();
        ResetGameStatics();
        if (!dataDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dataDir, ec);
        }
    }

    // ---- time ----
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    /// Whole frames covering `s` seconds.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }

    // ---- game ----
    static MyGameData* Data() { return GlobalVariables::GameData->MyGameData.get(); }
    static GridCell* Cell(int r, int c) { return GridManager::Instance->CellAt(r, c); }
    static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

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
    /// the coin range): no two cells can form a path, no merge, no joker ring.
    static void PaintDistinct() {
        for (GridCell* cell : GridManager::Instance->AllGridCells)
            Fill(cell, 20 + 10 * cell->Row() + cell->myXindex, 1);
    }
    /// The board as (value, coins) per cell in AllGridCells order.
    static std::vector<std::pair<int, int>> Board() {
        std::vector<std::pair<int, int>> out;
        for (GridCell* c : GridManager::Instance->AllGridCells)
            out.emplace_back(c->Value(), static_cast<int>(c->MyCoins.size()));
        return out;
    }

    // ---- pointer ----
    static engine::Vec2 ScreenOf(engine::Vec3 world) {
        engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    /// Screen point of the cell's top coin (of the cell itself when it is empty).
    static engine::Vec2 TopCoinPoint(GridCell* cell) {
        return ScreenOf(cell->MyCoins.empty() ? cell->transform()->position()
                                              : cell->MyCoins.back()->transform()->position());
    }
    static engine::Vec2 CellPoint(GridCell* cell) { return ScreenOf(cell->transform()->position()); }

    /// Each of these runs one frame after feeding the pointer.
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
    /// Press and release on the centre of a UI element.
    void ClickObject(engine::Object* o) {
        Press(o->GetComponent<engine::RectTransform>()->ScreenCenter());
        Release();
    }
    /// Press and release on the centre of a shown UI element.
    void Click(const char* name) {
        engine::Object* o = engine::UI::FindShown(name);
        ASSERT_NE(o, nullptr) << name << " is not shown";
        ClickObject(o);
    }
    /// Press and release on the cell's top coin.
    void Tap(GridCell* cell) {
        Press(TopCoinPoint(cell));
        Release();
    }
};
