// coinstack: the command line. Dispatches the `save` subcommand, parses the
// options, then runs the game in the window or headless under a script.
//
// The headless run: a Runtime with the options, the game's scenes and script
// commands, scene 0 loaded, then the script one line at a time, each frame
// exactly 1/30 s. The end of the script (or `quit`, an error, the game asking to
// quit, or SIGINT / SIGTERM) runs the quit hooks, so the game saves as it
// would on a phone. A run stopped by a signal exits with 128 + the signal.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "app/app_options.h"
#include "app/save_cli.h"
#include "app/stop_signals.h"
#include "engine/script/script.h"
#include "game/scenes/GameSetup.h"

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
    int fd = -1;
    if (opts.scriptPath == "-") {
        fd = STDIN_FILENO;
    } else if (!opts.scriptPath.empty()) {
        // A named pipe blocks here until its writer comes; a stop signal ends the wait.
        do fd = open(opts.scriptPath.c_str(), O_RDONLY | O_CLOEXEC);
        while (fd < 0 && errno == EINTR && !stop_signals::Received());
        if (fd < 0 && stop_signals::Received()) return stop_signals::ExitCodeFor(stop_signals::Received());
        if (fd < 0) {
            std::fprintf(stderr, "coinstack: cannot open script %s: %s\n", opts.scriptPath.c_str(),
                         std::strerror(errno));
            return 2;
        }
    }
    struct CloseScript {
        int fd;
        ~CloseScript() {
            if (fd > STDIN_FILENO) close(fd);
        }
    } closeScript{fd};

    auto rt = MakeRuntime(opts);
    // A stop signal ends the stepping: the runtime is asked to quit, which ends
    // StepFrames and the script after the current line.
    engine::script::Context ctx(*rt, std::cout, [&rt] {
        if (stop_signals::Received()) {
            rt->RequestQuit();
            return;
        }
        rt->Frame(engine::script::kHeadlessFrameTime);
    });
    try {
        RegisterGameScenes(*rt);
        RegisterGameScript();
        rt->LoadSceneNow(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coinstack: the game could not start: %s\n", e.what());
        return 2;
    }

    if (fd >= 0) {
        stop_signals::ScriptLineReader reader(fd);
        const engine::script::Outcome o =
            engine::script::Run(ctx, [&reader](std::string& line) { return reader.Next(line); });
        if (o.exitCode != 0) {
            // A failed `expect` or a bad line ends the run as a quit does: the
            // game saves what the session made of it.
            if (!ctx.quit) rt->Quit();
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
    std::cout.flush();
    if (const int sig = stop_signals::Received()) return stop_signals::ExitCodeFor(sig);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "save") return RunSaveCli(argc - 1, argv + 1);

    AppOptions opts;
    if (int rc = ParseAppOptions(argc, argv, opts); rc >= 0) return rc;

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
