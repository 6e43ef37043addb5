// Fuzz target: replay files. Bytes go through the reader as `coinstack replay`
// reads them; a file that reads is written again and must read back to the same
// bytes; its input changes are applied to an input state, and a short replay is
// played on a runtime with no scenes (its lines run, its checksums are skipped).
// Properties: no crash, nothing escapes, the writer and the reader agree.
#include <cstdint>
#include <sstream>
#include <string>

#include "engine/core/json_limits.h"
#include "engine/loop/runtime.h"
#include "engine/script/replay.h"
#include "engine/script/replay_file.h"
#include "engine/storage/log.h"
#include "fuzz_common.h"

using namespace engine::script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEcho(false);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Replay r;
    std::string why;
    if (!DecodeReplay(bytes, r, why)) {
        FUZZ_REQUIRE(!why.empty() && why.find('\n') == std::string::npos, "a refused file gets one line of reason");
        return 0;
    }
    const std::string again = EncodeReplay(r);
    Replay r2;
    FUZZ_REQUIRE(DecodeReplay(again, r2, why), "a file that reads is written to bytes that read");
    FUZZ_REQUIRE(EncodeReplay(r2) == again, "writing what was read gives the same bytes");

    engine::InputState in;
    for (const ReplayEvent& e : r.events) {
        if (e.kind != ReplayEvent::Kind::Input) continue;
        engine::JsonLimits limits;
        limits.maxDepth = 4;
        limits.maxBytes = kMaxReplayLineBytes;
        const nlohmann::json j = engine::ParseBoundedJson(e.text, limits, why);
        if (!j.is_discarded()) ApplyInputJson(in, j, why);
    }

    if (r.end - r.start > 120) return 0;  // keep the played ones short
    static const FuzzScratchFolder dataDir("coinstack-replay-fuzz");
    engine::RuntimeOptions o;
    o.dataDir = dataDir.path();
    engine::Runtime rt(o);
    std::ostringstream out;
    Context ctx(rt, out);
    ReplayPlayer player(ctx, r, 0, [&rt](float dt) { rt.Frame(dt); });
    while (!player.Done())
        if (!player.Step(why)) return 0;
    player.Finish(why);
    return 0;
}
