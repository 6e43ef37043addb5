// A small board world for the board tests: a runtime on the source assets, a fresh
// save record, the board managers (GridManager, MyObjectPool with the coin kind) and
// a CoinMaker built on demand with the real cell and coin templates.
#pragma once

#include <string>
#include <vector>

#include "board/CoinMaker.h"
#include "game_fixture.h"
#include "scenes/BoardTemplates.h"

class BoardTest : public GameTestBase {
protected:
    GridManager* grid = nullptr;
    MyObjectPool* pool = nullptr;
    CoinMaker* maker = nullptr;
    MyGameData* data = nullptr;

    /// Resources root of the runtime; a test may point it elsewhere before SetUp.
    std::string assetsDir = COINSTACK_SOURCE_ASSETS;

    void SetUp() override {
        BeginTest("coinstack-board-data");
        MakeRuntime(assetsDir);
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
