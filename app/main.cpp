// coinstack: the command line. Dispatches the `save`, `author` and `simulate` subcommands,
// parses the options, then runs the game in the window or headless under a script.
// Quiet by default: the game's plain log lines go to coinstack.log only
// (--verbose or COINSTACK_VERBOSE=1 prints them on stderr too).
//
// The headless run: a Runtime with the options, the game's scenes and script
// commands, scene 0 loaded, then the script one line at a time, each frame
// exactly 1/30 s. The end of the script (or `quit`, an error, the game asking to
// quit, or SIGINT / SIGTERM) runs the quit hooks, so the game saves as it
// would on a phone. A run stopped by a signal exits with 128 + the signal.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "app/app_options.h"
#include "app/author_cli.h"
#include "app/replay_session.h"
#include "app/run.h"
#include "app/save_cli.h"
#include "app/simulate_cli.h"
#include "app/script_reader.h"
#include "app/stop_signals.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"

#ifdef COINSTACK_HAS_WINDOW
#include "app/window/window.h"
#endif

namespace {

int RunHeadless(const AppOptions& opts) {
    if (opts.scriptPath.empty() && opts.frames < 0) {
        std::fprintf(stderr, "coinstack: --headless needs --script FILE or --frames N\n");
        return 2;
    }
    stop_signals::Install();
    ScriptReader script;
    if (!opts.scriptPath.empty())
        if (const int rc = script.Open(opts.scriptPath); rc >= 0) return rc;

    auto rt = StartGame(opts);
    if (!rt) return 2;
    SessionRecording recording(*rt, opts, opts.recordPath, true);
    // A stop signal ends the stepping: the runtime is asked to quit, which ends
    // StepFrames and the script after the current line.
    engine::script::Context ctx(*rt, std::cout, [&rt, &recording] {
        if (stop_signals::Received()) {
            rt->RequestQuit();
            return;
        }
        recording.BeforeFrame(engine::script::kHeadlessFrameTime);
        rt->Frame(engine::script::kHeadlessFrameTime);
        recording.AfterFrame();
    });

    if (!opts.scriptPath.empty()) {
        const engine::script::Outcome o = RunScriptLines(ctx, script);
        if (o.exitCode != 0) {
            // A failed `expect` or a bad line ends the run as a quit does: the
            // game saves what the session made of it.
            if (!ctx.quit) rt->Quit();
            recording.Finish();
            std::cout.flush();
            std::fprintf(stderr, "%s\n", o.message.c_str());
            return o.exitCode;
        }
    } else {
        try {
            ctx.StepFrames(opts.frames);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "coinstack: frame %ld: %s\n", rt->time().frameCount, e.what());
            return 2;
        }
    }
    if (!ctx.quit) rt->Quit();  // `quit` ran the hooks already
    recording.Finish();
    std::cout.flush();
    return stop_signals::ExitStatus(0);
}

}  // namespace

int main(int argc, char** argv) {
    // The game's own log lines go to coinstack.log; stderr carries warnings and
    // errors unless asked for everything.
    if (const char* v = std::getenv("COINSTACK_VERBOSE"); v && *v && std::string(v) != "0")
        engine::Debug::SetVerbose(true);
    if (argc >= 2 && std::string(argv[1]) == "save") return RunSaveCli(argc - 1, argv + 1);
    if (argc >= 2 && std::string(argv[1]) == "author") return RunAuthorCli(argc - 1, argv + 1);
    if (argc >= 2 && std::string(argv[1]) == "simulate") return RunSimulateCli(argc - 1, argv + 1);
#ifdef COINSTACK_HAS_WINDOW
    if (argc >= 2 && std::string(argv[1]) == "replay") return RunReplayCli(argc - 1, argv + 1, RunReplayWindow);
#else
    if (argc >= 2 && std::string(argv[1]) == "replay") return RunReplayCli(argc - 1, argv + 1, nullptr);
#endif

    AppOptions opts;
    if (int rc = ParseAppOptions(argc, argv, opts); rc >= 0) return rc;
    if (opts.verbose) engine::Debug::SetVerbose(true);

    if (opts.headless) return RunHeadless(opts);
#ifdef COINSTACK_HAS_WINDOW
    return RunWindow(opts);
#else
    std::fprintf(stderr,
                 "coinstack: this build is headless only (configured with COINSTACK_WINDOW=OFF); "
                 "run it with --headless --script FILE\n");
    return 2;
#endif
}
