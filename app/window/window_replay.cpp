// `coinstack replay FILE` in the window: the recorded session shown as it was
// played, each frame lasting the recorded time and shown at `speed` times its
// pace. The player's own pointer and keys do not reach the game; closing the
// window ends the replay early (exit as a close does).
#include <cstdio>
#include <iostream>
#include <sstream>

#include "app/replay_session.h"
#include "app/stop_signals.h"
#include "app/window/window.h"
#include "app/window/window_app.h"

int RunReplayWindow(const AppOptions& opts, const engine::script::Replay& r, float speed) {
    stop_signals::Install();
    window::WindowApp app(opts);
    if (!window::OpenOrSayWhy(app)) return 1;
    std::string err;
    app.SetRecording(false);
    if (!app.BootGame()) return 1;
    // Replayed frames: only the recording's input; 1/30 s unless it says otherwise.
    constexpr window::FrameMode kReplayFrames{false, false, true};
    std::ostringstream lines;
    bool closed = false;
    engine::script::Context ctx(app.runtime(), lines, [&] {
        if (!app.Step(kReplayFrames)) closed = true;
    });
    if (r.start > 0 && !PlayReplayOpening(ctx, r, err)) {
        std::fprintf(stderr, "coinstack replay: %s\n", err.c_str());
        app.RunQuitHooks();
        return 1;
    }
    engine::script::ReplayPlayer player(ctx, r, app.runtime().time().frameCount, [&](float dt) {
        app.SetNextFrame(dt, speed);
        if (!app.Step(kReplayFrames)) closed = true;
        engine::script::RunQueuedLines(ctx);
    });
    player.checksum = [&] { return GameStateChecksum(app.runtime()); };
    bool ok = true;
    while (ok && !closed && !player.Done()) ok = player.Step(err);
    if (ok && !closed) ok = player.Finish(err);
    std::cout << ctx.Dump().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    std::cout.flush();
    app.RunQuitHooks();
    if (!ok) {
        std::fprintf(stderr, "coinstack replay: %s; the replay stops there\n", err.c_str());
        return 1;
    }
    return stop_signals::ExitStatus(0);
}
