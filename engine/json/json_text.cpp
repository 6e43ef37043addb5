// Guarded JSON text reader (see json_text.h).
#include "engine/json/json_text.h"

namespace engine {

std::optional<nlohmann::json> ParseJsonLimited(std::string_view text, const JsonLimits& limits, std::string& error) {
    if (text.size() > limits.maxBytes) {
        error = "larger than " + std::to_string(limits.maxBytes) + " bytes";
        return std::nullopt;
    }
    bool tooDeep = false;
    // The callback sees the depth of each container as it opens; a too-deep one
    // is dropped (the reader keeps scanning without building it) and the whole
    // document is refused afterwards.
    const nlohmann::json::parser_callback_t guard = [&](int depth, nlohmann::json::parse_event_t event,
                                                        nlohmann::json&) {
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= limits.maxDepth) {
            tooDeep = true;
            return false;
        }
        return !tooDeep;
    };
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), guard, false);
    if (tooDeep) {
        error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return std::nullopt;
    }
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine
