// The pieces of a run that both front ends share: the headless runner
// (main.cpp) and the window (window/) start the game and run a script the
// same way; stop signals and the exit status are in stop_signals.h, the
// script's lines come from script_reader.h.
#pragma once

#include <functional>
#include <memory>

#include "app/app_options.h"
#include "app/script_reader.h"
#include "engine/loop/runtime.h"
#include "engine/script/script.h"

/// Creates the runtime the options ask for and puts the game into it: its
/// scenes, its script commands, then `registerMore` (a front end's own
/// commands), then scene 0. Null when the game cannot start (the reason on
/// stderr: "coinstack: the game could not start: …").
std::unique_ptr<engine::Runtime> StartGame(const AppOptions& opts, const std::function<void()>& registerMore = {});

/// Runs the script's lines on `ctx` until its end, a `quit`, a failed expect or
/// an error (or a stop signal, which ends the reading). What the script
/// printed is flushed; the failure's message is left to the caller.
engine::script::Outcome RunScriptLines(engine::script::Context& ctx, ScriptReader& reader);
