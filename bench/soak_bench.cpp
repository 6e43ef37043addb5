// Soak runs of the whole game scene: resident memory over a long random session
// and over many stage restarts. Each prints the resident set size at the start
// and at every step (100,000 frames, 100 restarts), and reports the largest
// growth over the start as a counter. A session that keeps no destroyed objects
// stays flat. The random play also reports the saves that reached the disk (one
// after every landed move) and the data folder's files and bytes, which the
// bounded log and events files keep from growing.
//
//   coinstack_bench --benchmark_filter=Soak
//   COINSTACK_SOAK_FRAMES=N, COINSTACK_SOAK_RESTARTS=N   shorter (or longer) runs
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "board/GridCell.h"
#include "board/GridManager.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "persistence/SaveLoadController.h"
#include "scenes/GameSetup.h"

namespace {

double ResidentMb() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// The data folder's files: how many, and their bytes together.
std::pair<int, double> FolderFiles(const std::filesystem::path& dir) {
    int n = 0;
    double bytes = 0;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file(ec)) {
            ++n;
            bytes += static_cast<double>(e.file_size(ec));
        }
    return {n, bytes};
}

long FromEnv(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atol(v) : fallback;
}

/// The game scene on a scratch data folder, past the tutorial, in PLAYING.
struct Session {
    std::unique_ptr<engine::Runtime> rt;
    std::ostringstream out;
    std::unique_ptr<engine::script::Context> ctx;
    std::mt19937 rng{20261224};
    std::filesystem::path dir;  // the data folder

    explicit Session(const std::string& name) {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        engine::RuntimeOptions opts;
        opts.assetsDir = COINSTACK_SOURCE_ASSETS;
        dir = std::filesystem::temp_directory_path() / ("coinstack-soak-" + name);
        std::filesystem::remove_all(dir);
        opts.dataDir = dir.string();
        rt = std::make_unique<engine::Runtime>(opts);
        RegisterGameScenes(*rt);
        RegisterGameScript();
        rt->LoadSceneNow(1);
        ctx = std::make_unique<engine::script::Context>(*rt, out);
        Line("frames 3");
        Line("set tutorial done");
        Line("set target-index 0");
        Line("state PLAYING");
        Line("wait 3");
    }
    ~Session() {
        ctx.reset();
        rt.reset();
        ResetGameStatics();
        engine::Debug::SetEcho(true);
    }
    /// Runs one script line; false when it failed (a button not shown, …).
    bool Line(const std::string& line) {
        out.str("");
        const engine::script::Outcome o = engine::script::RunLine(*ctx, line, 0);
        error = o.message;
        return o.exitCode == 0;
    }
    std::string error;  // of the last line
    long frame() const { return rt->time().frameCount; }

    /// A path over neighbouring cells of one value from a random cell, as a player
    /// draws it (2 to 5 cells; a path shorter than 3 stacks nothing).
    void RandomPath() {
        GridManager* grid = GridManager::Instance;
        if (!grid || grid->RowCount() == 0) {
            Line("frames 5");
            return;
        }
        const int rows = grid->RowCount(), cols = grid->ColumnCount();
        int r = static_cast<int>(rng() % rows), c = static_cast<int>(rng() % cols);
        GridCell* cell = grid->CellAt(r, c);
        if (!cell) return;
        const int value = cell->Value();
        std::string line = "path " + std::to_string(r) + "," + std::to_string(c);
        std::vector<std::pair<int, int>> seen{{r, c}};
        const int want = 2 + static_cast<int>(rng() % 4);
        for (int k = 1; k < want; ++k) {
            std::vector<std::pair<int, int>> next;
            for (int dr = -1; dr <= 1; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    const int nr = r + dr, nc = c + dc;
                    if ((dr || dc) && nr >= 0 && nr < rows && nc >= 0 && nc < cols &&
                        std::find(seen.begin(), seen.end(), std::make_pair(nr, nc)) == seen.end())
                        if (GridCell* n = grid->CellAt(nr, nc); n && n->Value() == value) next.push_back({nr, nc});
                }
            if (next.empty()) break;
            std::tie(r, c) = next[rng() % next.size()];
            seen.push_back({r, c});
            line += " " + std::to_string(r) + "," + std::to_string(c);
        }
        Line(line);
    }

    /// One player action: mostly paths, merges when offered, the reward when a stage
    /// completes, now and then a booster, a shuffle or a restart of the stage.
    void Act() {
        if (engine::UI::FindShown("ContinueButton")) {
            Line("click ContinueButton");
            Line("wait 2");
            return;
        }
        const unsigned roll = rng() % 100;
        if (roll < 60) RandomPath();
        else if (roll < 80) Line("click MergeButton") || Line("frames 3");
        else if (roll < 84) Line("click ShuffleButton") || Line("frames 3");
        else if (roll < 88) {
            Line("set money 500");
            Line(rng() % 2 ? "click HammerJoker" : "click PlusOneJoker");
            GridManager* grid = GridManager::Instance;
            if (grid && grid->RowCount() > 0)
                Line("cell " + std::to_string(rng() % grid->RowCount()) + " " + std::to_string(rng() % grid->ColumnCount()));
            Line("wait 1");
        } else if (roll < 89) {
            Line("click ReloadButton");
            Line("wait 2");
        } else {
            Line("frames " + std::to_string(5 + rng() % 40));
        }
    }
};

void BM_SoakRandomPlay(benchmark::State& state) {
    const long frames = FromEnv("COINSTACK_SOAK_FRAMES", 1000000);
    for (auto _ : state) {
        Session s("play");
        const long first = s.frame();
        const double start = ResidentMb();
        double peak = 0;
        const long savesBefore = SaveLoadController::_savesWritten;
        double filesMax = 0, bytesMax = 0;
        std::printf("soak random play: %8ld frames  %7.2f MB resident\n", 0L, start);
        long nextReport = 100000;
        while (s.frame() - first < frames) {
            s.Act();
            if (s.frame() - first >= nextReport) {
                const double now = ResidentMb();
                peak = std::max(peak, now - start);
                SaveLoadController::WaitForSaves();
                const auto [files, bytes] = FolderFiles(s.dir);
                filesMax = std::max(filesMax, static_cast<double>(files));
                bytesMax = std::max(bytesMax, bytes);
                std::printf("soak random play: %8ld frames  %7.2f MB resident (%+.2f MB)  %ld saves  "
                            "data folder %d files %.0f KB\n",
                            s.frame() - first, now, now - start, SaveLoadController::_savesWritten - savesBefore,
                            files, bytes / 1024.0);
                std::fflush(stdout);
                nextReport += 100000;
            }
        }
        state.counters["saves"] = static_cast<double>(SaveLoadController::_savesWritten - savesBefore);
        state.counters["folder_files_max"] = filesMax;
        state.counters["folder_kb_max"] = bytesMax / 1024.0;
        state.counters["rss_start_mb"] = start;
        state.counters["rss_growth_max_mb"] = peak;
        state.counters["target_index"] = GlobalVariables::GameData ? GlobalVariables::GameData->MyGameData->CurrentTargetIndex : 0;
    }
}
BENCHMARK(BM_SoakRandomPlay)->Iterations(1)->Unit(benchmark::kSecond);

void BM_SoakRestarts(benchmark::State& state) {
    const long restarts = FromEnv("COINSTACK_SOAK_RESTARTS", 1000);
    for (auto _ : state) {
        Session s("restarts");
        const double start = ResidentMb();
        double peak = 0;
        std::printf("soak restarts: %5ld restarts  %7.2f MB resident\n", 0L, start);
        for (long i = 1; i <= restarts; ++i) {
            if (!s.Line("click ReloadButton")) {
                std::printf("soak restarts: the stage could not be restarted: %s\n", s.error.c_str());
                state.SkipWithError("no restart");
                return;
            }
            s.Line("frames 5");
            if (i % 100 == 0) {
                const double now = ResidentMb();
                peak = std::max(peak, now - start);
                std::printf("soak restarts: %5ld restarts  %7.2f MB resident (%+.2f MB)\n", i, now, now - start);
                std::fflush(stdout);
            }
        }
        state.counters["rss_start_mb"] = start;
        state.counters["rss_growth_max_mb"] = peak;
    }
}
BENCHMARK(BM_SoakRestarts)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
