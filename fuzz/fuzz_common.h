// Shared bits of the fuzz targets: a failed property ends the run with a
// message (libFuzzer and the corpus replay both report the input).
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(cond, what)                                              \
    do {                                                                      \
        if (!(cond)) {                                                        \
            std::fprintf(stderr, "fuzz property failed: %s (%s)\n", what, #cond); \
            std::abort();                                                     \
        }                                                                     \
    } while (0)
