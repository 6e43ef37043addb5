// A small board world for the board tests: a runtime on the source assets, a fresh
// save record, the board managers (GridManager, MyObjectPool with the coin kind) and
// a CoinMaker built on demand with the real cell and coin templates.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "board/Coin.h"
#include "board/CoinMaker.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MyObjectPool.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/storage/log.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "scenes/BoardTemplates.h"

class BoardTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    std::unique_ptr<engine::Runtime> rt;
    GridManager* grid = nullptr;
    MyObjectPool* pool = nullptr;
    CoinMaker* maker = nullptr;
    MyGameData* data = nullptr;

    /// Resources root of the runtime; a test may point it elsewhere before SetUp.
    std::string assetsDir = COINSTACK_SOURCE_ASSETS;

    /// A folder of this test alone (ctest runs tests in parallel processes).
    static std::filesystem::path ScratchDir(const std::string& name) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
        for (char& ch : test)
            if (ch == '/') ch = '_';
        return std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()) + "-" + test);
    }

    void SetUp() override {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        engine::RuntimeOptions opts;
        opts.assetsDir = assetsDir;
        opts.dataDir = ScratchDir("coinstack-board-data").string();
        rt = std::make_unique<engine::Runtime>(opts);
        auto game = std::make_shared<GameData>();
        game->MyGameData = std::make_shared<MyGameData>();
        GlobalVariables::GameData = game;
        data = game->MyGameData.get();
        data->MinCoinValueData = 1;
        data->MaxCoinValueData = 4;
        data->DoneTutorial = true;
        board::RegisterBoardLayers();
        rt->Batch([this] {
            engine::Object* b = engine::Object::Create("Board");
            grid = b->AddComponent<GridManager>();
            pool = b->AddComponent<MyObjectPool>();
            pool->_count = 20;
            pool->AddKind(Coin::kPoolName, [] { return board::MakeCoin(); });
        });
    }

    void TearDown() override {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(ScratchDir("coinstack-board-data"), ec);
        GlobalVariables::Reset();
        ResetGameStatics();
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

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }

    GridCell* Cell(int r, int c) const { return grid->CellAt(r, c); }

    /// The cell holds `amount` coins of `value` at rest (like the `set-cell` command).
    void Fill(GridCell* cell, int value, int amount) {
        std::vector<Coin*> old = cell->MyCoins;
        for (Coin* coin : old) {
            coin->DestroySelf();
            cell->RemoveMyCoinList(coin);
        }
        for (int i = 0; i < amount; ++i) {
            Coin* coin = pool->GetObjectFromPool(Coin::kPoolName)->GetComponent<Coin>();
            cell->AddMyCoinList(coin);
            coin->SetMyValue(value);
        }
        cell->SetMyCoinPositions();
    }

    static void ExpectNear(engine::Vec3 a, engine::Vec3 b, float eps = 1e-4f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }
};
