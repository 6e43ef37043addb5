// The `coinstack save …` subcommand: inspect and repair the save file.
#pragma once

/// Runs `coinstack save ARGS…`; argv[0] is "save". Returns the exit code.
int RunSaveCli(int argc, char** argv);
