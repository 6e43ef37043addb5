// The one fixture base of the game tests, and the worlds built on it.
//
// GameTestBase, under every game test that runs a runtime:
//   set-up   clean class-level state, a quiet log, an empty data folder of the test's
//            own (Scratch: every folder a test needs lives under one scratch root of
//            that test, removed at TearDown); a runtime on the source assets, the whole
//            game started and restarted;
//   time     the loop stepped at a fixed 1/30 s, by frames or by seconds; keys;
//   board    the tester's set-ups: a cell filled with coins at rest (the game's own
//            GridCell::FillAtRest, as `set-cell` does), a board of distinct values, the
//            board read back as (value, coins) per cell;
//   pointer  presses, drags and releases fed through the runtime's InputState, so
//            every press goes through the camera, the ray casts and the UI's event
//            system exactly as a player's does.
// The worlds: BoardTest (board managers and a CoinMaker, no scene), GoalsTest (the HUD
// and the goal managers, no board), JokerSceneTest (the whole scene, PLAYING) and
// PlayTest (the whole scene launched on a save whose tutorial is done).
// Pure functions are tested with plain TEST, without a fixture.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/CoinMaker.h"
#include "board/Coin.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/GridCoinAnimationController.h"
#include "board/GridManager.h"
#include "board/Helper.h"
#include "board/MergeController.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "board/ShuffleManager.h"
#include "core/GameStateFactory.h"
#include "core/GameStateManager.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "goals/GoalsText.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SettingsData.h"
#include "scenes/BoardTemplates.h"
#include "scenes/GameSetup.h"
#include "scenes/GoalsScene.h"
#include "scenes/UiScene.h"

/// A whole save record as a first launch builds one (with fixed camera values).
inline std::shared_ptr<GameData> FirstLaunchRecord() {
    return std::make_shared<GameData>(0.5f, 0.75f, Vector3DataType(0, 14, -9), Vector3DataType(55, 0, 0), 5.0f,
                                      Vector3DataType(0, 12, -8), Vector3DataType(50, 0, 0), 4.0f, 10.0f);
}

class GameTestBase : public ::testing::Test {
protected:
    using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;
    /// Seconds per frame of every test run.
    static constexpr float kFrame = 1.0f / 30.0f;

    std::unique_ptr<engine::Runtime> rt;
    /// The runtime's data folder (Scratch("data")), empty when the test starts.
    std::string dataDir;
    /// Resources root of the runtime; a test may point it elsewhere before MakeRuntime.
    std::string assetsDir = COINSTACK_SOURCE_ASSETS;
    /// Launch development builds (debug objects, debug keys and the tester's settings button).
    bool development = false;
    /// Launch with the scene's level-editor object active (--level-editor).
    bool levelEditor = false;
    /// The device the runtime runs as ("desktop", "android" or "ios").
    std::string platform = "desktop";
    /// Where the pointer is: the last press or move, in screen pixels.
    engine::Vec2 pointer{0, 0};

    // ---- set-up ----

    /// Clean class-level state, a quiet log with no lines yet, an empty data folder.
    void SetUp() override {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        engine::Debug::ClearLines();
        dataDir = Scratch("data").string();
    }
    void TearDown() override {
        rt.reset();
        ResetGameStatics();
        engine::Debug::SetEcho(true);
        std::error_code ec;
        std::filesystem::remove_all(ScratchRoot(), ec);
    }

    /// The scratch root of this test alone (ctest runs tests in parallel processes).
    static std::filesystem::path ScratchRoot() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
        for (char& ch : test)
            if (ch == '/') ch = '_';
        return std::filesystem::temp_directory_path() /
               ("coinstack-test-" + std::to_string(::getpid()) + "-" + test);
    }
    /// An empty folder `name` under the test's scratch root (emptied if it exists);
    /// TearDown removes it. Usable before SetUp (a fixture may prepare assets first).
    static std::filesystem::path Scratch(const std::string& name) {
        const std::filesystem::path p = ScratchRoot() / name;
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }
    /// A file of the data folder.
    std::string DataFile(const std::string& name) const { return dataDir + "/" + name; }
    static std::vector<std::uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& b) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    /// Lines of the log that start with "Game Data Loading Error = ".
    static int LoadErrors() { return engine::Debug::CountPrefix("Game Data Loading Error = "); }

    /// A runtime on `assetsDir` and the data folder, no scene loaded (the previous one ends first).
    engine::Runtime& MakeRuntime() {
        rt.reset();
        engine::RuntimeOptions opts;
        opts.assetsDir = assetsDir;
        opts.dataDir = dataDir;
        opts.development = development;
        opts.levelEditor = levelEditor;
        opts.platform = platform;
        rt = std::make_unique<engine::Runtime>(opts);
        return *rt;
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

    // ---- time ----
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    /// Whole frames covering `s` seconds.
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }
    /// Presses `keys` in one frame and steps it.
    void Keys(std::initializer_list<const char*> keys) {
        for (const char* k : keys) rt->input().FeedKeyDown(k);
        Frames(1);
        for (const char* k : keys) rt->input().FeedKeyUp(k);
    }

    // ---- game ----
    static MyGameData* Data() { return GlobalVariables::GameData->MyGameData.get(); }
    /// A fresh save record in GlobalVariables, its tutorial done (no settings record).
    static MyGameData* FreshRecord() {
        auto game = std::make_shared<GameData>();
        game->MyGameData = std::make_shared<MyGameData>();
        game->MyGameData->DoneTutorial = true;
        GlobalVariables::GameData = game;
        return game->MyGameData.get();
    }
    /// The coin pool on `host`, `count` coins made ahead (inside a Batch).
    static MyObjectPool* AddCoinPool(engine::Object* host, int count) {
        auto* pool = host->AddComponent<MyObjectPool>();
        pool->_count = count;
        pool->AddKind(Coin::kPoolName, [] { return board::MakeCoin(); });
        return pool;
    }
    static GridCell* Cell(int r, int c) { return GridManager::Instance->CellAt(r, c); }
    static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }

    /// The cell holds `amount` coins of `value` at rest (as the `set-cell` command does).
    static void Fill(GridCell* cell, int value, int amount) {
        ASSERT_TRUE(cell->FillAtRest(value, amount)) << "the coin pool gave no coin";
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

// ============================================================ BoardTest
// A small board world for the board tests: a runtime on the source assets, a fresh
// save record, the board managers (GridManager, MyObjectPool with the coin kind) and
// a CoinMaker built on demand with the real cell and coin templates.
class BoardTest : public GameTestBase {
protected:
    GridManager* grid = nullptr;
    MyObjectPool* pool = nullptr;
    CoinMaker* maker = nullptr;
    MyGameData* data = nullptr;

    void SetUp() override {
        GameTestBase::SetUp();
        MakeRuntime();
        data = FreshRecord();
        data->MinCoinValueData = 1;
        data->MaxCoinValueData = 4;
        board::RegisterBoardLayers();
        rt->Batch([this] {
            engine::Object* b = engine::Object::Create("Board");
            grid = b->AddComponent<GridManager>();
            pool = AddCoinPool(b, 20);
        });
    }

    /// Builds a rows × cols board (first frame included) and lets its coins land.
    void BuildBoard(int rows, int cols, float spacing = 1.1f, std::vector<GridData> authored = {},
                    bool land = true) {
        rt->Batch([&] {
            engine::Object* level = engine::Object::Create("Level");
            engine::Object* o = engine::Object::Create("CoinMaker");
            o->transform()->SetParent(level->transform(), false);
            maker = o->AddComponent<CoinMaker>();
            maker->Ysize = static_cast<float>(rows);
            maker->Xsize = static_cast<float>(cols);
            maker->Yoffset = maker->Xoffset = spacing;
            maker->_gridCellTemplate = [] { return board::MakeGridCell(); };
            maker->_defaultGridData = std::move(authored);
        });
        Frames(2);
        if (land) Seconds(2.0f);
    }

    static void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
};

// ============================================================ GoalsTest
// A small world for the goals tests: a runtime on the source assets with its own data
// folder, a fresh save record (tutorial done), the object pool and the real HUD
// (goal bar, pop-up, money counter, screens, tester panel) — no board, no state machine.
class GoalsTest : public GameTestBase {
protected:
    MyObjectPool* pool = nullptr;
    TargetManager* targets = nullptr;
    MoneyManager* money = nullptr;
    MyGameData* data = nullptr;

    void SetUp() override {
        GameTestBase::SetUp();
        MakeRuntime();
        data = FreshRecord();
        GlobalVariables::GameData->Settings = std::make_shared<SettingsData>();
        GlobalVariables::GameData->Settings->Vibration = true;
        BeforeBuild();
        rt->Batch([this] {
            pool = AddCoinPool(engine::Object::Create("Pool"), 10);
            ui::BuildUiObjects();
        });
        targets = TargetManager::Instance;
        money = MoneyManager::Instance;
        Frames(1);
    }

    /// Runs before the scene is built (a test may change the record first).
    virtual void BeforeBuild() {}

    static TargetHolder Set(std::vector<TargetValues> t, int min, int max) {
        TargetHolder h;
        h.Targets = std::move(t);
        h.LevelCoinMinValue = min;
        h.LevelCoinMaxValue = max;
        return h;
    }

    /// Plays `sets` (as authored) at target index `index`: reconcile, choose, fill the bar.
    void Play(std::vector<TargetHolder> sets, int index = 0) {
        targets->TargetHolders = std::move(sets);
        data->CurrentTargetIndex = index;
        targets->SetDataTarget();
        targets->SetTarget();
    }

    std::vector<float> Remaining() const {
        std::vector<float> r;
        for (TargetCoin* e : targets->targetCoins) r.push_back(e->_tempMergeAmount);
        return r;
    }
    std::vector<float> Shown() const {
        std::vector<float> r;
        for (TargetCoin* e : targets->targetCoins) r.push_back(e->_mergeAmount);
        return r;
    }
    using GameTestBase::Shown;
};

// ============================================================ JokerSceneTest
// The whole game scene for the booster, shuffle and hint tests: the tutorial is
// done, the board is built, its coins have landed and the game is PLAYING with
// board input open. Presses go through the runtime's pointer, so a tap on a
// booster button goes through the UI's event system and a tap on a coin through
// the camera ray, as a player's would.
class JokerSceneTest : public GameTestBase {
protected:
    void SetUp() override {
        GameTestBase::SetUp();
        StartGame();
        Frames(1);
        Data()->DoneTutorial = true;
        Frames(1);
        Seconds(2.5f);
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        Frames(1);
        engine::Debug::ClearLines();
    }

    // ---- game ----
    static JokerManager* Jokers() { return JokerManager::Instance; }
    static JokerBase* Hammer() { return JokerManager::Instance->HammerJoker; }
    static JokerBase* PlusOne() { return JokerManager::Instance->PlusOneJoker; }
    static float Money() { return MoneyManager::Instance->_money; }
    static void SetMoney(float m) { MoneyManager::Instance->SetMoney(m); }
    static bool ShownByName(const char* name) { return engine::UI::FindShown(name) != nullptr; }
    static bool RingShown(GridCell* cell) { return cell->MyCoinsAnimationController->JokerDotCircle->activeSelf(); }
    /// Every coin of the cell is being scaled (a pulse, or the 0.2 s return of a stopped one).
    static bool Pulsing(GridCell* cell) {
        if (cell->MyCoins.empty()) return false;
        for (Coin* coin : cell->MyCoins)
            if (!engine::tween::IsTweening(coin->_coinModel->transform())) return false;
        return true;
    }
};

// ============================================================ PlayTest
// The whole game scene for the play-action tests: a player who has finished the
// tutorial starts the game (a save written by a first launch, then loaded by a
// second one), the board is built and its coins have landed. The pointer is fed
// through the runtime's InputState and the game is stepped frame by frame, so
// every press goes through the camera, the ray casts, the drag marker's trigger
// and the physics step exactly as a player's does.
class PlayTest : public GameTestBase {
protected:
    void SetUp() override {
        GameTestBase::SetUp();
        // First launch: a fresh record is written; the player finishes the tutorial.
        StartGame();
        Frames(1);
        GlobalVariables::GameData->MyGameData->DoneTutorial = true;
        GlobalVariables::GameData->Settings->Vibration = true;
        SaveLoadController::Instance->SaveGameData();
        // The launch under test.
        Launch();
    }

    /// A new launch on the data folder: the board is built and its coins land.
    void Launch() {
        Restart();
        Frames(2);
        Seconds(2.5f);
    }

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
    static engine::Vec3 MarkerPos() { return CoinController::Instance->transform()->position(); }

    /// [row, col] of every path cell.
    static std::vector<std::pair<int, int>> PathCells() {
        std::vector<std::pair<int, int>> out;
        for (GridCell* c : CoinController::Instance->_selectedGridCells) out.emplace_back(c->Row(), c->myXindex);
        return out;
    }
};
