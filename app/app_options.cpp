// Command-line options and the runtime they describe.
#include "app/app_options.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/resources/resources.h"
#include "engine/services/services.h"
#include "scenes/CameraScene.h"

#ifndef COINSTACK_VERSION
// Fallback for a build that defines no version; it must stay a string literal, since --version
// prints it through %s.
#define COINSTACK_VERSION "0"
#endif

// The option list is kept by hand beside ParseAppOptions, so a new option needs a branch there and
// its text here.
const char* AppUsage() {
    return "usage: coinstack [OPTIONS]            play in a window (or headless, with --headless)\n"
           "       coinstack save ARGS...         the save file as JSON and back (coinstack save --help)\n"
           "       coinstack author ARGS...       tile layouts for level designers (coinstack author --help)\n"
           "       coinstack simulate ARGS...     many headless games by bots: the balance of the target sets\n"
           "                                      (coinstack simulate --help)\n"
           "       coinstack replay FILE ...      play a recorded session back (coinstack replay --help)\n"
           "\n"
           "Options:\n"
           "  --headless            run without a window (needs --script or --frames)\n"
           "  --script FILE         run the command script FILE ('-' reads standard input)\n"
           "  --data-dir DIR        save folder (default $XDG_DATA_HOME/coinstack)\n"
           "  --assets DIR          game data folder (default: the installed or built game's own)\n"
           "  --seed N              seed of the random generator (default 12345)\n"
           "  --screen WxH          screen size in pixels (window default 540x960, headless 1080x1920)\n"
           "  --development         development build: debug log lines and tester objects\n"
           "  --level-editor        the level-editor object is on: every level also builds its tile layout\n"
           "  --memory-mb N         pretend the device has N MB of memory (quality tiers)\n"
           "  --platform P          run as an android, ios or desktop device (default desktop)\n"
           "  --remote-config URL   fetch remote configuration values from URL (HTTP GET, JSON object)\n"
           "  --camera free|target  the camera set-up: the pannable, zoomable free camera, or the\n"
           "                        target camera that keeps the board framed (the default)\n"
           "  --record FILE         write the session's replay to FILE as well (the data folder\n"
           "                        keeps the last five as replays/last-1.replay ...)\n"
           "  --frames N            run N frames, then quit\n"
           "  --fullscreen          window: start full screen\n"
           "  --screenshot FILE     window: write the last frame as PNG (with --frames N)\n"
           "  --bench-frames N      window: measure N frames and print frame-time figures\n"
           "  --verbose             print the game's log lines on stderr too (they always go to\n"
           "                        coinstack.log in the save folder); COINSTACK_VERBOSE=1 does the same\n"
           "  --help, --version\n"
           "\n"
           "Script commands: frames N, wait SECONDS, press X Y, move X Y, release,\n"
           "touch ID down|move|up X Y, wheel STEPS, key K, keys K1 K2..., click NAME, dump,\n"
           "expect PATH OP VALUE, pause, resume, quit; 'help' in a script lists them all.\n"
           "Exit status: 0 success, 1 a failed expect (or no display for the window),\n"
           "2 bad usage or a script error, 128+N stopped by signal N (129 SIGHUP, 130 SIGINT, 143 SIGTERM).\n"
           "See coinstack(6).\n";
}

namespace {
// Accepts a decimal number only if the whole text is used and lies within lo..hi, both included;
// out stays unchanged on failure. Empty text is refused first, because strtoll would read it as 0
// and leave end on the terminator, just as a good number does. "12x" stops at the x and fails.
bool ParseLong(const char* s, long long lo, long long hi, long long& out) {
    if (!s || !*s) return false;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would make a good
    // number fail.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s, &end, 10);
    // On overflow strtoll returns the nearest limit. With hi at LLONG_MAX, as for --seed,
    // 9223372036854775808 would pass the range test, and only ERANGE gives it away.
    if (*end || errno == ERANGE || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first x and needs a number of 1 to 16384 on both sides: "1080x1920" gives 1080 and
// 1920, while "x1920", "1080x" and "1x2x3" fail. out is written only when both halves are good.
bool ParseSize(const char* s, engine::Vec2& out) {
    const char* x = std::strchr(s, 'x');
    if (!x) return false;
    long long w = 0, h = 0;
    // The width needs a copy that ends before the x, since ParseLong refuses text with anything
    // after the digits.
    std::string ws(s, x);
    if (!ParseLong(ws.c_str(), 1, 16384, w) || !ParseLong(x + 1, 1, 16384, h)) return false;
    out = {static_cast<float>(w), static_cast<float>(h)};
    return true;
}

// Returns the exit code for bad usage, so a caller can print the message and leave in one return
// statement.
int Usage(const std::string& msg) {
    std::fprintf(stderr, "coinstack: %s (see coinstack --help)\n", msg.c_str());
    return 2;
}
}  // namespace

// Works from left to right into o, so a repeated option keeps its last value. The first bad
// option, --help or --version ends the parse at once; what came before it is already stored in o,
// and what follows is not looked at.
int ParseAppOptions(int argc, char** argv, AppOptions& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It fails only at the end of argv: "--script --headless" makes "--headless" the file
        // name. An empty argument counts as a value, which is why the text options also test *v.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) return false;
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        long long n = 0;
        if (a == "--help" || a == "-h") {
            std::fputs(AppUsage(), stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("coinstack %s\n", COINSTACK_VERSION);
            return 0;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--development") {
            o.development = true;
        } else if (a == "--level-editor") {
            o.levelEditor = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--script") {
            if (!value(v) || !*v) return Usage("--script needs a FILE ('-' for standard input)");
            // A folder opens like a file but reads nothing: the run would end at once, "done".
            if (std::error_code ec; std::filesystem::is_directory(v, ec))
                return Usage(std::string("--script: ") + v + " is a folder, not a script file");
            // A path that does not exist gets this far, as is_directory just returns false for it;
            // the headless run finds out when it opens the script.
            o.scriptPath = v;
        } else if (a == "--data-dir") {
            if (!value(v) || !*v) return Usage("--data-dir needs a DIR");
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v) || !*v) return Usage("--assets needs a DIR");
            // The folder must exist already, unlike the one for --data-dir, which is stored
            // unchecked.
            if (!std::filesystem::is_directory(v)) return Usage(std::string("--assets: no such folder: ") + v);
            o.assetsDir = v;
        } else if (a == "--seed") {
            long long s = 0;
            if (!value(v) || !ParseLong(v, 0, LLONG_MAX, s)) return Usage("--seed needs a whole number of 0 or more");
            // The lower bound of 0 keeps the cast from wrapping a negative number; seeds end at
            // LLONG_MAX, half of what the field can hold.
            o.seed = static_cast<std::uint64_t>(s);
        } else if (a == "--screen") {
            if (!value(v) || !ParseSize(v, o.screen)) return Usage("--screen needs WxH, e.g. 1080x1920");
            // Records that the size was asked for, which o.screen alone cannot tell when the given
            // size equals the default.
            o.screenGiven = true;
        } else if (a == "--memory-mb") {
            // 0 is refused because memoryMB uses it for the real memory size; the upper bound fits
            // an int, so the cast loses nothing.
            if (!value(v) || !ParseLong(v, 1, 1 << 30, n)) return Usage("--memory-mb needs a positive number");
            o.memoryMB = static_cast<int>(n);
        } else if (a == "--platform") {
            // strcmp gives 0 on a match, so the chain is true only when v differs from all three
            // names.
            if (!value(v) || (std::strcmp(v, "android") && std::strcmp(v, "ios") && std::strcmp(v, "desktop")))
                return Usage("--platform needs android, ios or desktop");
            o.platform = v;
        } else if (a == "--remote-config") {
            if (!value(v) || !*v) return Usage("--remote-config needs a URL");
            o.remoteConfigUrl = v;
        } else if (a == "--camera") {
            CameraManager::CameraTypes type;
            // type serves only as a check here; the text is stored, and MakeRuntime parses it
            // again.
            if (!value(v) || !camera::ParseCameraType(v, type)) return Usage("--camera needs free or target");
            o.camera = v;
        } else if (a == "--record") {
            if (!value(v) || !*v) return Usage("--record needs a FILE");
            if (std::error_code ec; std::filesystem::is_directory(v, ec))
                return Usage(std::string("--record: ") + v + " is a folder, not a file");
            o.recordPath = v;
        } else if (a == "--frames") {
            // 0 is a valid count, since -1 is what marks the option as not given.
            if (!value(v) || !ParseLong(v, 0, INT_MAX, n)) return Usage("--frames needs a count of 0 or more");
            o.frames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(v) || !*v) return Usage("--screenshot needs a FILE");
            o.screenshotPath = v;
        } else if (a == "--bench-frames") {
            if (!value(v) || !ParseLong(v, 1, INT_MAX, n)) return Usage("--bench-frames needs a positive count");
            o.benchFrames = static_cast<int>(n);
        } else {
            // Plain words end here too; main hands the subcommands over before this parser runs.
            return Usage("unknown option '" + a + "'");
        }
    }
    // Any result of 0 or more is an exit code to the caller, so going on needs a negative value.
    return -1;
}

// Leaves out the memory size, camera and remote URL, which MakeRuntime applies itself.
engine::RuntimeOptions MakeRuntimeOptions(const AppOptions& o) {
    engine::RuntimeOptions r;
    r.seed = o.seed;
    r.dataDir = o.dataDir;
    r.assetsDir = o.assetsDir;
    r.screen = o.screen;
    r.development = o.development;
    r.levelEditor = o.levelEditor;
    r.platform = o.platform;
    return r;
}

std::unique_ptr<engine::Runtime> MakeRuntime(const AppOptions& o) {
    auto rt = std::make_unique<engine::Runtime>(MakeRuntimeOptions(o));
    // 0 means the option was not given, so no override is set.
    if (o.memoryMB > 0) engine::Device::SetSystemMemorySizeOverride(o.memoryMB);
    CameraManager::CameraTypes type;
    // If the text names no camera type, type was never given a usable value, so the override is
    // skipped.
    if (camera::ParseCameraType(o.camera, type)) camera::SetCameraTypeOverride(type);
    if (!o.remoteConfigUrl.empty())
        if (auto* ev = engine::Services::LocalEvents()) ev->SetRemoteConfigUrl(o.remoteConfigUrl);
    return rt;
}
