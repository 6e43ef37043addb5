// The window front end: SDL2 + OpenGL 3.3 core + Dear ImGui.
//
// Opens a portrait window (540 × 960 unless --screen WxH, or --fullscreen),
// boots the game into a Runtime and runs it at the game's target frame rate:
// SDL events become engine input, the 3D scene and the UI tree are drawn from
// the engine's data. With --script FILE the command language drives it (one
// rendered frame per scripted frame); --screenshot FILE --frames N writes a
// PNG; --bench-frames N prints frame-time figures.
#pragma once

#include "app/app_options.h"

/// Runs the game in a window until it is closed. Returns the exit code: 0 when
/// closed or the script ran through, 1/2 as a script run, 1 when no window can
/// be opened (the reason on one line of stderr), 128+signal after SIGINT/SIGTERM/SIGHUP.
int RunWindow(const AppOptions& opts);

namespace engine::script {
struct Replay;
}
/// `coinstack replay FILE` in the window: the replay at `speed` times its pace,
/// the final state as one dump line; the exit codes of the headless replay
/// (window_replay.cpp).
int RunReplayWindow(const AppOptions& opts, const engine::script::Replay& r, float speed);
