// coinstack: the command line. Dispatches the `save` subcommand, parses the
// options, then runs the game in the window or headless under a script.
//
// The headless run: a Runtime with the options, the game's scenes and script
// commands, scene 0 loaded, then the script one line at a time, each frame
// exactly 1/30 s. The end of the script (or `quit`, or the game asking to
// quit) runs the quit hooks, so the game saves as it would on a phone.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <string>

#include "app/app_options.h"
#include "app/save_cli.h"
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
    std::ifstream file;
    std::istream* in = nullptr;
    if (opts.scriptPath == "-") {
        in = &std::cin;
    } else if (!opts.scriptPath.empty()) {
        file.open(opts.scriptPath);
        if (!file) {
            std::fprintf(stderr, "coinstack: cannot open script %s: %s\n", opts.scriptPath.c_str(),
                         std::strerror(errno));
            return 2;
        }
        in = &file;
    }

    auto rt = MakeRuntime(opts);
    engine::script::Context ctx(*rt, std::cout);
    try {
        RegisterGameScenes(*rt);
        RegisterGameScript();
        rt->LoadSceneNow(0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coinstack: the game could not start: %s\n", e.what());
        return 2;
    }

    if (in) {
        const engine::script::Outcome o = engine::script::Run(ctx, *in);
        if (o.exitCode != 0) {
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
