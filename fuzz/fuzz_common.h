// Shared bits of the fuzz targets: a failed property ends the run with a
// message (libFuzzer and the corpus replay both report the input).
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

/// A data folder of the target's own under /tmp, made once per process
/// (`name` as in "coinstack-NAME-fuzz-XXXXXX"); /tmp when it cannot be made.
inline const std::string& FuzzDataDir(const char* name) {
    static const std::string dir = [name] {
        std::string tmpl = std::string("/tmp/coinstack-") + name + "-fuzz-XXXXXX";
        const char* d = mkdtemp(tmpl.data());
        return std::string(d ? d : "/tmp");
    }();
    return dir;
}

#define FUZZ_REQUIRE(cond, what)                                              \
    do {                                                                      \
        if (!(cond)) {                                                        \
            std::fprintf(stderr, "fuzz property failed: %s (%s)\n", what, #cond); \
            std::abort();                                                     \
        }                                                                     \
    } while (0)
