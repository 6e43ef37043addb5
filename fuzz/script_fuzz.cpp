// Fuzz target: the command language. Each line is split into words and run
// on a runtime with no scenes; every failure must come back as an outcome
// (exit 1 or 2), never as a crash or an escaped exception. Lines that step
// frames are capped by the language itself; the fuzzer keeps them short by
// running at most a few lines an input.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

#include "engine/loop/runtime.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "fuzz_common.h"

namespace {
bool StepsManyFrames(const std::string& line) {
    try {
        const auto words = engine::script::SplitWords(line);
        if (words.size() < 2 || (words[0] != "frames" && words[0] != "wait")) return false;
        return words[0] == "frames" ? engine::script::ParseInt(words[1]) > 1000
                                    : engine::script::ParseFloat(words[1]) > 30.0f;
    } catch (const engine::script::Error&) {
        return false;  // RunLine reports it
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEcho(false);
    static const FuzzScratchFolder dataDir("coinstack-script-fuzz");
    engine::RuntimeOptions o;
    o.dataDir = dataDir.path();
    engine::Runtime rt(o);
    std::ostringstream out;
    engine::script::Context ctx(rt, out);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    for (int n = 1; n <= 8 && std::getline(in, line); ++n) {
        if (StepsManyFrames(line)) continue;  // legal, only slow: not what is fuzzed
        const engine::script::Outcome oc = engine::script::RunLine(ctx, line, n);
        FUZZ_REQUIRE(oc.exitCode >= 0 && oc.exitCode <= 2, "a line ends with exit 0, 1 or 2");
        if (oc.exitCode != 0 || oc.quit || ctx.quit) break;
    }
    engine::Debug::ClearLines();
    return 0;
}
