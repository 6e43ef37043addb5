// Shared bits of the fuzz targets: a failed property ends the run with a
// message (libFuzzer and the corpus replay both report the input).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <stdlib.h>  // mkdtemp

#define FUZZ_REQUIRE(cond, what)                                              \
    do {                                                                      \
        if (!(cond)) {                                                        \
            std::fprintf(stderr, "fuzz property failed: %s (%s)\n", what, #cond); \
            std::abort();                                                     \
        }                                                                     \
    } while (0)

// A scratch folder for one run of a target, made in $TMPDIR (else /tmp) and
// removed with everything in it when the process ends. Hold it in a static.
class FuzzScratchFolder {
public:
    explicit FuzzScratchFolder(const char* prefix) {
        const char* tmp = std::getenv("TMPDIR");
        const std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/" + prefix + "-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        FUZZ_REQUIRE(mkdtemp(name.data()) != nullptr, "a scratch folder can be made");
        path_ = name.data();
    }
    ~FuzzScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    FuzzScratchFolder(const FuzzScratchFolder&) = delete;
    FuzzScratchFolder& operator=(const FuzzScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};
