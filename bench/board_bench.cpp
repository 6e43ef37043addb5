// One frame of a full 10 × 10 board with 300 coins in flight (3 per cell, each with
// its arc and its flip) while the refill timer runs and the drag marker's trigger is
// tested against every collider of the board (as in the game).
#include <benchmark/benchmark.h>

#include <filesystem>

#include "board/Coin.h"
#include "board/CoinMaker.h"
#include "board/CoinMovementController.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MyObjectPool.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/storage/log.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "scenes/BoardTemplates.h"

static void BM_BoardFrameWith300CoinsInFlight(benchmark::State& state) {
    ResetGameStatics();
    engine::Debug::SetEcho(false);
    engine::RuntimeOptions opts;
    opts.assetsDir = COINSTACK_SOURCE_ASSETS;
    opts.dataDir = (std::filesystem::temp_directory_path() / "coinstack-board-bench").string();
    engine::Runtime rt(opts);
    auto game = std::make_shared<GameData>();
    game->MyGameData = std::make_shared<MyGameData>();
    game->MyGameData->MinCoinValueData = 1;
    game->MyGameData->MaxCoinValueData = 4;
    GlobalVariables::GameData = game;
    board::RegisterBoardLayers();

    GridManager* grid = nullptr;
    MyObjectPool* pool = nullptr;
    rt.Batch([&] {
        engine::Object* b = engine::Object::Create("Board");
        grid = b->AddComponent<GridManager>();
        pool = b->AddComponent<MyObjectPool>();
        pool->_count = 320;
        pool->AddKind(Coin::kPoolName, [] { return board::MakeCoin(); });
        engine::Object* level = engine::Object::Create("Level");
        engine::Object* o = engine::Object::Create("CoinMaker");
        o->transform()->SetParent(level->transform(), false);
        auto* maker = o->AddComponent<CoinMaker>();
        maker->Ysize = maker->Xsize = 10;
        maker->Yoffset = maker->Xoffset = 1.1f;
        maker->_gridCellTemplate = [] { return board::MakeGridCell(); };
        // The drag marker's trigger, parked off the board as between paths.
        engine::Object* marker = engine::Object::Create("DragMarker");
        auto* sphere = marker->AddComponent<engine::SphereCollider>();
        sphere->radius = board::kMarkerRadius;
        sphere->isTrigger = true;
        marker->transform()->SetPosition(board::kMarkerParking);
    });
    for (int i = 0; i < 90; ++i) rt.Frame(1.0f / 30);  // built, landed

    // Two more coins per cell, then every cell flies its three coins from the start
    // point; the flights last far longer than the benchmark runs.
    for (GridCell* cell : grid->AllGridCells) {
        for (int k = 0; k < 2; ++k) {
            Coin* coin = pool->GetObjectFromPool(Coin::kPoolName)->GetComponent<Coin>();
            cell->AddMyCoinList(coin);
            coin->SetMyValue(cell->Value());
        }
        for (Coin* coin : cell->MyCoins) coin->transform()->SetPosition(CoinMaker::kCoinStartPoint);
        cell->MyCoinMovementController->AddedCoinCount = 3;
        cell->MyCoinMovementController->NewCoinsStartMove(false, 0, 1e6f);
    }
    grid->SetTargetTime(1e9f);
    grid->StartFillTimer();
    for (int i = 0; i < 10; ++i) rt.Frame(1.0f / 30);  // every flight under way

    for (auto _ : state) rt.Frame(1.0f / 30);
    state.counters["coins"] = 300;
    GlobalVariables::Reset();
}
BENCHMARK(BM_BoardFrameWith300CoinsInFlight)->Unit(benchmark::kMicrosecond);
