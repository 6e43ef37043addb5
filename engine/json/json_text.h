// JSON text from outside (network answers, hand-edited files) read with limits:
// a size cap and a nesting-depth guard.
//
// nlohmann's reader reports the nesting depth of every value it parses; a
// document that nests deeper than the limit is refused as a whole, so a few
// kilobytes of "[[[[…" never reach the code that walks the tree.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    std::size_t maxBytes = 1u << 20;  // longer texts are refused unread
    int maxDepth = 16;                // arrays and objects nested deeper are refused
};

/// The parsed document, or nullopt with `error` saying why ("not valid JSON",
/// "nested deeper than 16 levels", "larger than 1048576 bytes").
std::optional<nlohmann::json> ParseJsonLimited(std::string_view text, const JsonLimits& limits, std::string& error);

}  // namespace engine
