// The `coinstack author …` subcommand: the level-authoring kit for level
// designers, without the game.
#pragma once

/// Runs `coinstack author ARGS…`; argv[0] is "author". Returns the exit code.
int RunAuthorCli(int argc, char** argv);
