// Placeholder until the save tools land: says so and fails.
#include "app/save_cli.h"

#include <cstdio>

int RunSaveCli(int /*argc*/, char** /*argv*/) {
    std::fprintf(stderr, "save: not available in this build\n");
    return 2;
}
