// The `coinstack simulate …` subcommand: bots play many headless games and the
// balance of the target sets is reported (see simulate_bot.h, simulate_report.h).
#pragma once

/// Runs `coinstack simulate ARGS…`; argv[0] is "simulate". Returns the exit code:
/// 0 done, 1 a game crashed (its seed is reported), 2 bad usage or an output
/// folder that cannot be written.
int RunSimulateCli(int argc, char** argv);
