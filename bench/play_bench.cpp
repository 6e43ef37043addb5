// The headless play loop: the game scene played by the rounds of
// bench/play_session.script (a board laid with set-cell, a ten-cell path
// stacked, two seconds of flight and refill), one round per iteration. The
// time per iteration is about 109 frames; "frames" counts them as a rate, so
// the report shows play frames per second. bench/headless_play.sh runs the
// same rounds through the executable.
//
//   coinstack_bench --benchmark_filter=PlaySession
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "scenes/GameSetup.h"

namespace {

/// The session script's lines: the start-up (up to the first "frames 60") and
/// one round (the rest, without the closing quit).
struct SessionLines {
    std::vector<std::string> startUp, round;
};

SessionLines ReadSession() {
    SessionLines s;
    std::ifstream in(std::filesystem::path(COINSTACK_SOURCE_ASSETS) / ".." / "bench" / "play_session.script");
    std::string line;
    bool inRound = false;
    int rounds = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line == "quit") continue;
        if (!inRound) {
            s.startUp.push_back(line);
            inRound = line == "frames 60";
            continue;
        }
        // The rounds repeat: one is everything up to its "wait 2".
        if (rounds == 0) s.round.push_back(line);
        if (line == "wait 2") ++rounds;
    }
    return s;
}

}  // namespace

static void BM_PlaySessionRound(benchmark::State& state) {
    const SessionLines lines = ReadSession();
    if (lines.round.empty()) {
        state.SkipWithError("bench/play_session.script not found or without a round");
        return;
    }
    ResetGameStatics();
    engine::Debug::SetEcho(false);
    engine::RuntimeOptions opts;
    opts.assetsDir = COINSTACK_SOURCE_ASSETS;
    const auto dir = std::filesystem::temp_directory_path() / "coinstack-play-bench";
    std::filesystem::remove_all(dir);
    opts.dataDir = dir.string();
    {
        auto rt = std::make_unique<engine::Runtime>(opts);
        RegisterGameScenes(*rt);
        RegisterGameScript();
        rt->LoadSceneNow(0);  // the loader first, as the executable starts
        std::ostringstream out;
        engine::script::Context ctx(*rt, out);
        auto run = [&](const std::vector<std::string>& script) {
            for (const std::string& l : script) {
                const engine::script::Outcome o = engine::script::RunLine(ctx, l, 0);
                if (o.exitCode != 0) return o.message;
            }
            out.str("");
            return std::string();
        };
        if (const std::string err = run(lines.startUp); !err.empty()) {
            state.SkipWithError(err.c_str());
            return;
        }
        long frames = 0;
        for (auto _ : state) {
            const long before = rt->time().frameCount;
            if (const std::string err = run(lines.round); !err.empty()) {
                state.SkipWithError(err.c_str());
                break;
            }
            frames += rt->time().frameCount - before;
        }
        state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
        rt->Quit();
    }
    ResetGameStatics();
    engine::Debug::SetEcho(true);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlaySessionRound)->Unit(benchmark::kMillisecond);
