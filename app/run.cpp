// Starting the game and running a script (see run.h).
#include "app/run.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "game/scenes/GameSetup.h"

// Builds the game in a fixed order, turning a standard exception thrown on the way into a printed
// reason and a null result, and feeds script lines to the engine's runner.
std::unique_ptr<engine::Runtime> StartGame(const AppOptions& opts, const std::function<void()>& registerMore) {
    try {
        auto rt = MakeRuntime(opts);
        RegisterGameScenes(*rt);
        RegisterGameScript();
        if (registerMore) registerMore();
        // Comes last, so that scenes and commands are registered before scene 0 loads.
        rt->LoadSceneNow(0);
        return rt;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "coinstack: the game could not start: %s\n", e.what());
        return nullptr;
    }
}

engine::script::Outcome RunScriptLines(engine::script::Context& ctx, ScriptReader& reader) {
    const engine::script::Outcome o =
        engine::script::Run(ctx, [&reader](std::string& line) { return reader.Next(line); });
    std::cout.flush();
    return o;
}
