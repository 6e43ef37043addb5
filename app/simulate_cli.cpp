// `coinstack simulate --games N --sets K --seed S --strategy greedy|random|tutorial
//                     [--jobs J] [--out DIR] [--undo-every N] [--keep-replays]`
//
// Every game runs in a process of its own, forked from this one, with its own
// fresh data folder and the seed S + game index, so a game's figures depend on
// nothing but its seed: at most J games run at once (J: the cores this process
// may use), and the results, kept by game index, come out the same for any J.
// Every game records its replay; a game whose process dies or fails is reported
// with its seed, which plays it alone again (`--games 1 --seed SEED`), and its
// replay is kept as DIR/failed-game-N.replay (`coinstack replay` plays it back).
// --keep-replays keeps every game's as DIR/replays/game-N.replay.
//
// Output in DIR (default "simulation"): games.jsonl, summary.csv, chart.svg.
// Each is written under a temporary name and renamed once everything is done,
// so a run that fails leaves no file that looks complete.
#include "app/simulate_cli.h"

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/progress_line.h"
#include "app/simulate_bot.h"
#include "app/simulate_report.h"
#include "engine/script/script.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: coinstack simulate --games N --sets K --seed S --strategy greedy|random|tutorial [--jobs J] [--out DIR]\n"
    "                          [--wait-frames F] [--assets DIR] [--undo-every N] [--keep-replays]\n"
    "  --games N        at most 1000000\n"
    "  --jobs J         games played at once, each in a process of its own (default: one per core, at most 256)\n"
    "  --out DIR        games.jsonl, summary.csv and chart.svg go there (default: simulation)\n"
    "  --wait-frames F  fast-forward: one frame while the game animates is F frames of 1/30 s (default 4)\n"
    "  --assets DIR     play the levels of another game data folder\n"
    "  --undo-every N   the bot takes every Nth move back with the undo button and plays it again\n"
    "  --keep-replays   keep every game's replay in DIR/replays (a failed game's is always kept)\n"
    "Each game plays with the seed S + its index; --games 1 --seed SEED replays one alone.\n";

// Each game keeps its figures in memory until the end, and each job is a process:
// beyond these a run would only exhaust the machine (memory, process table).
constexpr int kMaxGames = 1'000'000;
constexpr int kMaxJobs = 256;

/// One line on stderr, exit status 2.
int Usage(const std::string& why) {
    std::fprintf(stderr, "simulate: %s (see coinstack simulate --help)\n", why.c_str());
    return 2;
}

struct Args {
    int games = 0, sets = 0, jobs = 0;
    std::uint64_t seed = 1;
    simulate::Strategy strategy = simulate::Strategy::Greedy;
    std::string out = "simulation";
    std::string assets;  // --assets DIR: another game data folder (a designer's levels)
    int waitFrames = simulate::kDefaultWaitFrames;
    int undoEvery = 0;
    bool keepReplays = false;
};

int Cores() {
    // The affinity mask counts the cores this process may run on: pinned to 4 cores of a 16-core
    // machine, it gives 4. The clamp to 1 matters because 0 jobs would start no game, and sysconf
    // returns -1 on failure.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1L, sysconf(_SC_NPROCESSORS_ONLN));
}

/// Parses the arguments; -1 to go on, else the exit code (the error printed).
int Parse(int argc, char** argv, Args& a) {
    bool gamesGiven = false, setsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string opt = argv[i];
        if (opt == "--help" || opt == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (opt == "--keep-replays") {
            a.keepReplays = true;
            continue;
        }
        if (i + 1 >= argc) return Usage(opt + " needs a value");
        const std::string val = argv[++i];
        const auto whole = [&](int& into, int least) -> bool {
            try {
                into = engine::script::ParseInt(val);
            } catch (const engine::script::Error&) {
                return false;
            }
            return into >= least;
        };
        if (opt == "--games") {
            if (!whole(a.games, 1)) return Usage("--games must be a whole number of 1 or more, not '" + val + "'");
            if (a.games > kMaxGames)
                return Usage("--games " + val + ": at most " + std::to_string(kMaxGames) + " games a run");
            gamesGiven = true;
        } else if (opt == "--sets") {
            if (!whole(a.sets, 1)) return Usage("--sets must be a whole number of 1 or more, not '" + val + "'");
            if (a.sets > simulate::kMaxSets)
                return Usage("--sets " + val + ": no game reaches beyond target set " +
                             std::to_string(simulate::kMaxSets) + " (the move cap is " +
                             std::to_string(simulate::kMoveCapPerSet) + " a set)");
            setsGiven = true;
        } else if (opt == "--jobs") {
            if (!whole(a.jobs, 1)) return Usage("--jobs must be a whole number of 1 or more, not '" + val + "'");
            if (a.jobs > kMaxJobs)
                return Usage("--jobs " + val + ": at most " + std::to_string(kMaxJobs) + " games at once");
        } else if (opt == "--seed") {
            int s = 0;
            if (!whole(s, 0)) return Usage("--seed must be a whole number of 0 or more, not '" + val + "'");
            a.seed = static_cast<std::uint64_t>(s);
        } else if (opt == "--strategy") {
            if (!simulate::ParseStrategy(val, a.strategy))
                return Usage("unknown strategy '" + val + "' (greedy, random or tutorial)");
        } else if (opt == "--wait-frames") {
            if (!whole(a.waitFrames, 1) || a.waitFrames > 8)
                return Usage("--wait-frames must be a whole number from 1 to 8, not '" + val + "'");
        } else if (opt == "--undo-every") {
            if (!whole(a.undoEvery, 1)) return Usage("--undo-every must be a whole number of 1 or more, not '" + val + "'");
        } else if (opt == "--assets") {
            if (!fs::is_directory(val)) return Usage("--assets " + val + " is not a folder");
            a.assets = val;
        } else if (opt == "--out") {
            if (val.empty()) return Usage("--out needs a folder");
            a.out = val;
        } else {
            return Usage("unknown option '" + opt + "'");
        }
    }
    if (!gamesGiven) return Usage("--games N is required");
    if (!setsGiven) return Usage("--sets K is required");
    if (a.jobs == 0) a.jobs = std::min(Cores(), kMaxJobs);
    return -1;
}

/// The output folder exists (made when missing) and takes a file; else the reason.
std::string CheckOutFolder(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The folder itself is tested, not the result of create_directories, which also returns false
    // when the folder already existed.
    if (!fs::is_directory(dir)) return "cannot make the output folder " + dir.string();
    // Creating a real file finds an unwritable folder before any game is played. The process id
    // keeps two runs on the same folder from using the same probe.
    const fs::path probe = dir / (".simulate-probe-" + std::to_string(getpid()));
    {
        std::ofstream f(probe);
        if (!f) return "cannot write into the output folder " + dir.string();
    }
    fs::remove(probe, ec);
    return "";
}

// What the parent must remember about a running child, since waitpid gives back only a process id
// and a status.
struct Worker {
    pid_t pid;
    int game;
    std::uint64_t seed;
    fs::path result;
};

/// The child: plays one game, writes its JSON line to `result`, exits without
/// running the parent's exit handlers.
[[noreturn]] void PlayInChild(const Args& a, int game, std::uint64_t seed, const fs::path& dataDir,
                              const fs::path& result) {
    int rc = 0;
    // The game's own log lines go to a file in its folder, not into the run's output.
    if (!std::freopen((dataDir / "stderr.log").c_str(), "w", stderr)) rc = 3;
    try {
        const simulate::GameFigures g = simulate::PlayGame(game, seed, a.strategy, a.sets, dataDir.string(), a.waitFrames,
                                                           a.assets, a.undoEvery, (dataDir / "game.replay").string());
        std::ofstream f(result);
        f << simulate::ToJson(g).dump() << "\n";
        f.close();
        if (!f) rc = 4;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "simulate: game %d: %s\n", game, e.what());
        rc = 5;
    }
    std::fflush(nullptr);
    _exit(rc);
}

bool WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
    f.close();
    return static_cast<bool>(f);
}

}  // namespace

int RunSimulateCli(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    Args a;
    if (const int rc = Parse(argc, argv, a); rc >= 0) return rc;
    const fs::path out = a.out;
    if (const std::string why = CheckOutFolder(out); !why.empty()) {
        std::fprintf(stderr, "simulate: %s\n", why.c_str());
        return 2;
    }
    // Work folder for the games' data folders and results; removed at the end.
    char tmpl[] = "/tmp/coinstack-simulate-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::fprintf(stderr, "simulate: cannot make a work folder under /tmp: %s\n", std::strerror(errno));
        return 2;
    }
    const fs::path work = tmpl;
    std::fflush(nullptr);

    std::vector<simulate::GameFigures> games(static_cast<size_t>(a.games));
    std::vector<bool> have(static_cast<size_t>(a.games), false);
    std::map<pid_t, Worker> running;
    struct Failure {
        std::uint64_t seed;
        std::string what;
    };
    std::vector<Failure> crashes;
    int next = 0, finished = 0;
    ProgressLine progress("simulate", "games", a.games);
    progress.Update(0);
    while (next < a.games || !running.empty()) {
        while (next < a.games && static_cast<int>(running.size()) < a.jobs) {
            const int game = next++;
            const std::uint64_t seed = a.seed + static_cast<std::uint64_t>(game);
            const fs::path dataDir = work / ("game-" + std::to_string(game));
            fs::create_directories(dataDir);
            const fs::path result = work / ("game-" + std::to_string(game) + ".json");
            const pid_t pid = fork();
            if (pid < 0) {
                crashes.push_back({seed, "game " + std::to_string(game) + " (seed " + std::to_string(seed) +
                                             "): could not start a worker: " + std::strerror(errno)});
                continue;
            }
            if (pid == 0) PlayInChild(a, game, seed, dataDir, result);
            running[pid] = {pid, game, seed, result};
        }
        if (running.empty()) break;
        int status = 0;
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) break;
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Worker w = it->second;
        running.erase(it);
        progress.Update(++finished);
        const std::string who = "game " + std::to_string(w.game) + " (seed " + std::to_string(w.seed) + ")";
        std::string why;
        if (WIFSIGNALED(status)) why = "crashed with signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
        else if (WEXITSTATUS(status) != 0) why = "ended with status " + std::to_string(WEXITSTATUS(status));
        if (why.empty()) {
            try {
                std::ifstream f(w.result);
                std::string line;
                std::getline(f, line);
                const nlohmann::json j = nlohmann::json::parse(line);
                simulate::GameFigures g = simulate::FromJson(j);
                games[static_cast<size_t>(w.game)] = g;
                have[static_cast<size_t>(w.game)] = true;
            } catch (const std::exception& e) {
                why = std::string("left an unreadable result: ") + e.what();
            }
        }
        const fs::path replay = work / ("game-" + std::to_string(w.game)) / "game.replay";
        if (!why.empty()) {
            std::string tail;
            std::ifstream log(work / ("game-" + std::to_string(w.game)) / "stderr.log");
            for (std::string l; std::getline(log, l);) tail = l;
            // The replay as far as the game got (written every few seconds, and whole when it failed).
            const fs::path kept = out / ("failed-game-" + std::to_string(w.game) + ".replay");
            std::error_code cec;
            std::string where = "; no replay was written";
            if (fs::exists(replay, cec) && fs::copy_file(replay, kept, fs::copy_options::overwrite_existing, cec))
                where = "; its replay: " + kept.string();
            crashes.push_back({w.seed, who + " " + why + (tail.empty() ? "" : ": " + tail) + where});
        } else if (a.keepReplays) {
            std::error_code cec;
            fs::create_directories(out / "replays", cec);
            fs::copy_file(replay, out / "replays" / ("game-" + std::to_string(w.game) + ".replay"),
                          fs::copy_options::overwrite_existing, cec);
            if (cec) std::fprintf(stderr, "simulate: cannot keep the replay of %s: %s\n", who.c_str(), cec.message().c_str());
        }
    }

    progress.Finish();
    std::error_code ec;
    if (!crashes.empty()) {
        for (const Failure& c : crashes)
            std::fprintf(stderr, "simulate: %s; replay it with --games 1 --seed %llu\n", c.what.c_str(),
                         static_cast<unsigned long long>(c.seed));
        fs::remove_all(work, ec);
        std::fprintf(stderr, "simulate: %zu of %d games failed; no results written\n", crashes.size(), a.games);
        return 1;
    }
    fs::remove_all(work, ec);

    const std::vector<simulate::SetSummary> sum = simulate::Summarise(games, a.sets);
    const double price = games.empty() ? 0 : games.front().jokerPrice;
    std::ostringstream title;
    title << a.games << " games, strategy " << simulate::StrategyName(a.strategy) << ", seed " << a.seed;
    const std::vector<std::pair<std::string, std::string>> files = {
        {"games.jsonl", simulate::JsonLines(games)},
        {"summary.csv", simulate::Csv(sum)},
        {"chart.svg", simulate::Svg(sum, price, title.str())},
    };
    const std::string tmpSuffix = ".part-" + std::to_string(getpid());
    for (const auto& [name, text] : files)
        if (!WriteFile(out / (name + tmpSuffix), text)) {
            for (const auto& [n2, t2] : files) fs::remove(out / (n2 + tmpSuffix), ec);
            std::fprintf(stderr, "simulate: cannot write %s\n", (out / name).c_str());
            return 2;
        }
    for (const auto& [name, text] : files) fs::rename(out / (name + tmpSuffix), out / name, ec);
    simulate::PrintTable(std::cout, sum, games);
    // The games' own processor time, without the start of this process.
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    const double cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
                       static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    long frames = 0;
    for (const simulate::GameFigures& g : games) frames += g.frames;
    char speed[256];
    std::snprintf(speed, sizeof speed,
                  "speed: %ld frames in %.1f s on %d jobs (%.1f s of processor time): %.0f frames/s and %.2f games/s "
                  "per core\n",
                  frames, wall, a.jobs, cpu, cpu > 0 ? frames / cpu : 0.0, cpu > 0 ? a.games / cpu : 0.0);
    std::cout << speed;
    std::cout << "wrote " << (out / "games.jsonl").string() << ", " << (out / "summary.csv").string() << ", "
              << (out / "chart.svg").string() << "\n";
    return 0;
}
