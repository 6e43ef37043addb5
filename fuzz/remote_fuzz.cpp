// Fuzz target: the remote-configuration answer (HTTP body or
// remote_config.json). The text goes through the service's reader, the
// level-order lookup (a non-text value is turned into text), the controller's
// check, and the split into level entries.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "fuzz_common.h"
#include "levels/RemoteConfigController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Debug::SetEcho(false);
    std::string why;
    nlohmann::json values =
        engine::LocalEventService::ParseAnswer(std::string_view(reinterpret_cast<const char*>(data), size), why);
    if (values.is_discarded()) return 0;
    FUZZ_REQUIRE(values.is_object(), "an accepted answer is an object");
    engine::LocalEventService service;
    service.SimulateRemoteUpdate(std::move(values));
    const std::string order = service.GetRemoteConfigString(RemoteConfigController::kLevelOrderKey, "1/2/3/4");
    std::string reason;
    if (!RemoteConfigController::AcceptableLevelOrder(order, reason)) return 0;
    for (char c : order) FUZZ_REQUIRE(static_cast<unsigned char>(c) >= 0x20, "no control character passes");
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
        const size_t slash = order.find('/', start);
        pieces.push_back(order.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    FUZZ_REQUIRE(!pieces.empty(), "an order has at least one entry");
    return 0;
}
