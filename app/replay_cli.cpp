// `coinstack replay FILE [--headless] [--speed N] [--data-dir DIR]`: plays a
// recorded session back from its start and prints the final state as one dump
// line (see replay_session.h).
//
// The replay plays in a data folder of its own: DIR, or a fresh temporary one
// removed afterwards. DIR must be empty or a folder an earlier replay used
// (it holds the marker file ".coinstack-replay"): a replay never writes its
// recorded save over a player's.
//
// Exit status: 0 the replay ran to its end; 1 it drifted from the recording
// (the message names the first second that differs) or its game did not start;
// 2 bad usage or a bad replay file (one line on stderr).
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "app/replay_session.h"
#include "app/run.h"
#include "app/stop_signals.h"
#include "engine/storage/storage.h"

namespace fs = std::filesystem;
using engine::script::Replay;

namespace {

constexpr const char* kMarker = ".coinstack-replay";

const char* kUsage =
    "usage: coinstack replay FILE [--headless] [--speed N] [--data-dir DIR]\n"
    "  plays a recorded session (replays/last-1.replay in the data folder is the newest)\n"
    "  --headless      without a window, as fast as it runs\n"
    "  --speed N       the window plays at N times the speed (default 1)\n"
    "  --data-dir DIR  play in DIR (empty, or one an earlier replay used); default a\n"
    "                  temporary folder\n"
    "Prints the final state as one dump line. Exit 0: played to the end; 1: the game\n"
    "drifted from the recording; 2: bad usage or a bad replay file.\n";

int Fail(const std::string& what) {
    std::fprintf(stderr, "coinstack replay: %s\n", what.c_str());
    return 2;
}

/// The file's bytes, refusing one larger than a replay may be before reading it.
bool ReadReplayFile(const std::string& path, std::string& bytes, std::string& why) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        why = path + " is a folder, not a replay file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open " + path;
        return false;
    }
    bytes.assign(engine::script::kMaxReplayBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (bytes.size() > engine::script::kMaxReplayBytes) {
        why = path + " is larger than a replay may be (" + std::to_string(engine::script::kMaxReplayBytes) + " bytes)";
        return false;
    }
    return true;
}

}  // namespace

bool PrepareReplay(const Replay& r, const std::string& dataDir, AppOptions& opts, std::string& why) {
    std::vector<std::string> words{"coinstack"};
    words.insert(words.end(), r.options.begin(), r.options.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // Only the options that shape a game; each is then read by the command line's parser.
    static const char* const kTaken[] = {"--screen", "--development", "--level-editor", "--memory-mb",
                                         "--platform", "--camera", "--assets"};
    static const char* const kWithValue[] = {"--screen", "--memory-mb", "--platform", "--camera", "--assets"};
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (std::find(std::begin(kTaken), std::end(kTaken), w) == std::end(kTaken)) {
            why = "the replay names the option \"" + w.substr(0, 40) + "\", which a replay does not take";
            return false;
        }
        if (std::find(std::begin(kWithValue), std::end(kWithValue), w) != std::end(kWithValue)) ++i;
    }
    AppOptions o;
    // The parser explains a bad value on stderr in two lines; the replay's one line says it here.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    if (FILE* quiet = std::fopen("/dev/null", "w")) {
        dup2(fileno(quiet), STDERR_FILENO);
        std::fclose(quiet);
    }
    const int parsed = ParseAppOptions(static_cast<int>(words.size()), argv.data(), o);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    if (parsed >= 0) {
        std::string shown;
        for (size_t i = 1; i < words.size(); ++i) shown += " " + words[i];
        why = "this build does not take the replay's options:" + shown.substr(0, 200);
        return false;
    }
    o.seed = r.seed;
    o.dataDir = dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    for (const auto& [name, bytes] : r.files) {
        std::string err;
        if (!engine::Storage::WriteFileReplace(dataDir + "/" + name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()),
                                               &err)) {
            why = "cannot write " + name + " into " + dataDir + ": " + err;
            return false;
        }
    }
    std::ofstream(dataDir + "/" + kMarker) << "a folder coinstack replay plays in\n";
    opts = o;
    return true;
}

int RunReplayCli(int argc, char** argv, ReplayWindowFn window) {
    std::string file, dataDir;
    bool headless = false;
    float speed = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--speed") {
            char* end = nullptr;
            speed = i + 1 < argc ? std::strtof(argv[++i], &end) : 0;
            if (!end || *end || !std::isfinite(speed) || speed <= 0 || speed > 100)
                return Fail("--speed needs a number above 0, at most 100");
        } else if (a == "--data-dir") {
            if (i + 1 >= argc || !*argv[i + 1]) return Fail("--data-dir needs a DIR");
            dataDir = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return Fail("unknown option '" + a + "' (see coinstack replay --help)");
        } else if (file.empty()) {
            file = a;
        } else {
            return Fail("one replay FILE at a time");
        }
    }
    if (file.empty()) return Fail("which replay? (coinstack replay FILE; coinstack replay --help)");

    std::string bytes, why;
    if (!ReadReplayFile(file, bytes, why)) return Fail(why);
    Replay r;
    if (!engine::script::DecodeReplay(bytes, r, why)) return Fail(file + ": " + why);

    // The folder to play in.
    bool temporary = false;
    std::error_code ec;
    if (dataDir.empty()) {
        std::string tmpl = (fs::temp_directory_path(ec) / "coinstack-replay-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return Fail("cannot make a folder to play in");
        dataDir = tmpl;
        temporary = true;
    } else if (fs::exists(dataDir, ec) && !fs::is_empty(dataDir, ec) && !fs::exists(fs::path(dataDir) / kMarker, ec)) {
        return Fail(dataDir + " holds files of its own (a player's save?); give an empty folder or none");
    }
    struct Cleanup {
        bool on;
        std::string dir;
        ~Cleanup() {
            std::error_code e;
            if (on) fs::remove_all(dir, e);
        }
    } cleanup{temporary, dataDir};

    AppOptions opts;
    if (!PrepareReplay(r, dataDir, opts, why)) return Fail(file + ": " + why);
    opts.headless = headless;
    if (!headless) {
        if (!window) return Fail("this build has no window; play the replay with --headless");
        return window(opts, r, speed);
    }

    stop_signals::Install();
    auto rt = StartGame(opts);
    if (!rt) return 1;
    std::ostringstream lines;  // what recorded lines print
    engine::script::Context ctx(*rt, lines);
    if (r.start > 0 && !PlayReplayOpening(ctx, r, why)) {
        std::fprintf(stderr, "coinstack replay: %s: %s\n", file.c_str(), why.c_str());
        rt->Quit();
        return 1;
    }
    engine::script::ReplayPlayer player(ctx, r, rt->time().frameCount, [&](float dt) {
        rt->Frame(dt);
        engine::script::RunQueuedLines(ctx);
    });
    player.checksum = [&] { return GameStateChecksum(*rt); };
    bool ok = true;
    while (ok && !player.Done() && !stop_signals::Received()) ok = player.Step(why);
    if (ok && !stop_signals::Received()) ok = player.Finish(why);
    std::cout << ctx.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    std::cout.flush();
    rt->Quit();
    if (!ok) {
        std::fprintf(stderr, "coinstack replay: %s: %s; the replay stops there\n", file.c_str(), why.c_str());
        return 1;
    }
    return stop_signals::ExitStatus(0);
}
