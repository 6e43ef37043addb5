// Save record benchmarks: a mid-game record (a 100-cell board snapshot and
// 200 target sets of three targets) saved to and loaded from GameData.corv,
// and the in-memory encode/decode that the file work wraps.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/storage/storage.h"
#include "persistence/DataManager.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveLoadController.h"

namespace {

std::shared_ptr<GameData> MidGameRecord() {
    auto g = std::make_shared<GameData>(0.5f, 0.5f, Vector3DataType(0, 14, -9), Vector3DataType(55, 0, 0), 5.0f,
                                        Vector3DataType(0, 12, -8), Vector3DataType(50, 0, 0), 4.0f, 10.0f);
    auto& m = *g->MyGameData;
    for (int i = 0; i < 100; ++i) m.GridData.push_back({i % 9 + 1, i % 6 + 1, false});
    for (int i = 0; i < 200; ++i) {
        TargetHolder h;
        h.Targets = {{i % 7 + 2, 10 + i % 5}, {i % 7 + 3, 8}, {i % 7 + 4, 6}};
        h.LevelCoinMinValue = 1 + i / 10;
        h.LevelCoinMaxValue = 6 + i / 10;
        m.TargetHoldersData.push_back(h);
    }
    m.TargetCoinAmounts = {4, 2, 1};
    m.CurrentMoney = 12345;
    m.DoneTutorial = true;
    g->LevelNumber = 42;
    g->Settings->RemoteLevelOrder = "3/1/2/4";
    return g;
}

struct TempData {
    std::string path;
    std::unique_ptr<engine::Runtime> rt;
    TempData() {
        char tmpl[] = "/tmp/coinstack-bench-XXXXXX";
        path = mkdtemp(tmpl);
        engine::RuntimeOptions o;
        o.dataDir = path;
        rt = std::make_unique<engine::Runtime>(o);
    }
    ~TempData() {
        rt.reset();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Encode to CBOR and decode + migrate back, in memory.
void BM_SaveRecordRoundTripInMemory(benchmark::State& state) {
    auto g = MidGameRecord();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = RecordCodec<GameData>::Encode(*g);
        auto back = RecordCodec<GameData>::Decode(encoded);
        back->CheckNewFields();
        bytes = encoded.size();
        benchmark::DoNotOptimize(back);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SaveRecordRoundTripInMemory)->Unit(benchmark::kMicrosecond);

// What SaveGameData + LoadGameData do: atomic durable write (temp file,
// fsync, rename, folder fsync), then read, decode and migrate.
void BM_SaveRecordSaveAndLoadFile(benchmark::State& state) {
    TempData data;
    auto g = MidGameRecord();
    Corvane::SaveLoadManager::DataManagerFacade store;
    for (auto _ : state) {
        store.Save(*g, "GameData");
        auto back = store.Load<GameData>("GameData");
        back->CheckNewFields();
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveRecordSaveAndLoadFile)->Unit(benchmark::kMicrosecond);

// The same file round trip without the two fsyncs: the serialisation and
// file-system cost alone, which is what the frame pays on a device whose
// storage acknowledges syncs quickly.
void BM_SaveRecordSaveAndLoadFileNoSync(benchmark::State& state) {
    TempData data;
    auto g = MidGameRecord();
    const std::string path = Corvane::SaveLoadManager::DataManager::PathOf("GameData");
    for (auto _ : state) {
        engine::Storage::WriteFileReplace(path, RecordCodec<GameData>::Encode(*g));
        std::vector<std::uint8_t> bytes;
        engine::Storage::ReadFile(path, bytes);
        auto back = RecordCodec<GameData>::Decode(bytes);
        back->CheckNewFields();
        benchmark::DoNotOptimize(back);
    }
}
BENCHMARK(BM_SaveRecordSaveAndLoadFileNoSync)->Unit(benchmark::kMicrosecond);

}  // namespace

// ---- what the game's own save points cost the frame

namespace {

/// A controller on its own object, its record loaded from the data folder.
SaveLoadController* LoadedController(engine::Runtime& rt) {
    auto* c = rt.Batch([] { return engine::Object::Create("SaveLoadController")->AddComponent<SaveLoadController>(); });
    rt.Frame(1.0f / 30.0f);
    return c;
}

/// The longest record the game keeps: 10,000 target sets of ten targets (~2.9 MB).
std::shared_ptr<GameData> LargestRecord() {
    auto g = MidGameRecord();
    auto& sets = g->MyGameData->TargetHoldersData;
    sets.clear();
    for (int i = 0; i < 10'000; ++i) {
        TargetHolder h;
        for (int k = 0; k < 10; ++k) h.Targets.push_back({2 + k, 5 + (i + k) % 7});
        h.LevelCoinMinValue = 1 + i % 5;
        h.LevelCoinMaxValue = 6 + i % 5;
        sets.push_back(h);
    }
    return g;
}

}  // namespace

// SaveLoadController::SaveGameData as a level move calls it in a frame: the
// time the frame thread spends in the call (the disk work is the writer
// thread's; a call that finds a record still waiting replaces it).
void BM_SaveGameDataOnTheFrameThread(benchmark::State& state) {
    TempData data;
    GlobalVariables::GameData = state.range(0) == 0 ? MidGameRecord() : LargestRecord();
    Corvane::SaveLoadManager::DataManagerFacade().Save(*GlobalVariables::GameData, "GameData");
    SaveLoadController* c = LoadedController(*data.rt);
    for (auto _ : state) {
        c->SaveGameData();
        if (state.range(1) == 0) continue;
        state.PauseTiming();
        SaveLoadController::WaitForSaves();  // the next save finds the writer idle
        state.ResumeTiming();
    }
    SaveLoadController::WaitForSaves();  // the last write lands before the folder goes
    GlobalVariables::GameData.reset();
}
// First argument 0: the mid-game record; 1: the largest the game keeps (~2.9 MB).
// Second: 0 saves back to back (a save finds the last one still waiting);
// 1 each after the writer is done with the last (saves seconds apart in play).
BENCHMARK(BM_SaveGameDataOnTheFrameThread)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A landed move's save point: MoveLanded() and the end of the frame that saves
// (the controller's LateUpdate) on the mid-game record, as a stack, a merge, a
// booster or a shuffle pays it on the frame thread.
void BM_MoveLandedSavePoint(benchmark::State& state) {
    TempData data;
    GlobalVariables::GameData = MidGameRecord();
    Corvane::SaveLoadManager::DataManagerFacade().Save(*GlobalVariables::GameData, "GameData");
    SaveLoadController* c = LoadedController(*data.rt);
    for (auto _ : state) {
        SaveLoadController::MoveLanded();
        c->LateUpdate();
    }
    SaveLoadController::WaitForSaves();
    GlobalVariables::GameData.reset();
}
BENCHMARK(BM_MoveLandedSavePoint)->Unit(benchmark::kMicrosecond);

// Start of the game scene on the largest legal save: read, decode, migrate and
// the check of what the load kept. Argument 0: the game wrote the file;
// 1: `save import` did (floats as exported, so the check finds bytes that differ).
void BM_LoadLargestSave(benchmark::State& state) {
    TempData data;
    auto g = LargestRecord();
    const auto bytes = state.range(0) == 0 ? RecordCodec<GameData>::Encode(*g)
                                           : save_codec::EncodeTree(save_codec::ShortestFloats(g->ToJson()));
    engine::Storage::WriteFileAtomic(Corvane::SaveLoadManager::DataManager::PathOf("GameData"), bytes);
    state.counters["bytes"] = static_cast<double>(bytes.size());
    SaveLoadController* c = LoadedController(*data.rt);
    for (auto _ : state) benchmark::DoNotOptimize(c->LoadGameData());
    GlobalVariables::GameData.reset();
}
BENCHMARK(BM_LoadLargestSave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
