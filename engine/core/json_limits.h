// Bounded JSON reading of outside text (remote configuration answers, game
// data files, the preference store, imported saves).
//
// nlohmann-json parses without recursion, but copying, dumping and comparing
// a document recurse once per nesting level: a small answer of 100,000 nested
// lists would overflow the stack later, far from the read. ParseBoundedJson
// refuses such text while it is parsed (a SAX pass with a depth check feeding
// the DOM builder), so every document handed out is safe to walk; it also
// caps the text size, the number of values and the length of each string, so
// that a small file cannot become a large document.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonLimits {
    /// Deepest nesting of lists and objects.
    std::size_t maxDepth = 64;
    /// Largest text accepted, in bytes.
    std::size_t maxBytes = 8u << 20;
    /// Most values (scalars, lists, objects, keys not counted) in one document.
    std::size_t maxValues = 1'000'000;
    /// Longest string or key, in bytes.
    std::size_t maxStringBytes = 1u << 20;
};

/// `text` as a document, or a discarded value with the reason in `error`
/// (malformed text, or a limit passed; the reason names which).
nlohmann::json ParseBoundedJson(std::string_view text, const JsonLimits& limits, std::string& error);
/// The same, keeping the order of object members.
nlohmann::ordered_json ParseBoundedOrderedJson(std::string_view text, const JsonLimits& limits, std::string& error);

}  // namespace engine
