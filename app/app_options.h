// AppOptions: what the command line asked for, shared by the headless runner
// (app/main.cpp) and the window front end (app/window/).
//
// ParseAppOptions reads the options; MakeRuntime turns them into a Runtime
// set up the same way for both front ends (data folder, assets, seed, screen,
// device-memory override, remote-configuration URL).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/loop/runtime.h"

struct AppOptions {
    bool headless = false;
    std::string scriptPath;            // --script FILE ("-" = standard input); empty: none
    std::string dataDir;               // --data-dir DIR; empty: $XDG_DATA_HOME/coinstack
    std::string assetsDir;             // --assets DIR; empty: next to the binary, else the source tree's
    std::uint64_t seed = 12345;        // --seed N
    engine::Vec2 screen{1080, 1920};   // --screen WxH
    bool screenGiven = false;          // --screen was on the command line
    bool development = false;          // --development: development build (dev log, debug objects)
    bool levelEditor = false;          // --level-editor: the scene's level-editor object is active
    int memoryMB = 0;                  // --memory-mb N: pretend the device has N MB (0: real)
    std::string platform = "desktop";  // --platform android|ios|desktop: the device the game runs as
    std::string remoteConfigUrl;       // --remote-config URL: remote values over HTTP GET
    std::string camera;                // --camera free|target; empty: the scene's own set-up
    std::string recordPath;            // --record FILE: the session's replay also goes to FILE
    bool verbose = false;              // --verbose: plain log lines on stderr too
    // window front end
    bool fullscreen = false;           // --fullscreen
    std::string screenshotPath;        // --screenshot FILE (with --frames N)
    int frames = -1;                   // --frames N: run N frames, then quit (-1: until closed / script end)
    int benchFrames = 0;               // --bench-frames N: frame-time figures
};

/// Parses argv (argv[0] is the program). Returns -1 when the program should
/// go on, else the exit code to end with (0 after --help/--version, 2 on bad
/// usage); messages are printed (usage errors on stderr).
int ParseAppOptions(int argc, char** argv, AppOptions& out);

/// The runtime options these app options ask for.
engine::RuntimeOptions MakeRuntimeOptions(const AppOptions& opts);

/// Creates the Runtime and applies what lives outside RuntimeOptions (memory
/// override, remote-config URL). Game scenes are not registered yet.
std::unique_ptr<engine::Runtime> MakeRuntime(const AppOptions& opts);

/// The --help text.
const char* AppUsage();
