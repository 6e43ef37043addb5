// Bounded JSON reading: a SAX pass that checks the limits and hands every
// event on to nlohmann's own DOM builder.
#include "engine/core/json_limits.h"

namespace engine {

namespace {

// Counts and measures each event before dom_ sees it. A handler that returns false makes sax_parse
// stop, so a document past a limit is not built any further.
template <class Json>
class BoundedSax {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    // The false turns off exceptions in the DOM builder, so malformed text comes back as a false
    // result and a message instead of a throw. limits and error are held by reference and must
    // outlive the parse.
    BoundedSax(Json& root, const JsonLimits& limits, std::string& error)
        : dom_(root, false), limits_(limits), error_(error) {}

    bool null() { return Value() && dom_.null(); }
    bool boolean(bool v) { return Value() && dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return Value() && dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return Value() && dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return Value() && dom_.number_float(v, s); }
    bool string(string_t& v) { return Value() && Text(v) && dom_.string(v); }
    bool binary(binary_t& v) { return Value() && dom_.binary(v); }
    // A key is held to the string limit but does not count as a value: {"a":1} counts two, the
    // object and the 1.
    bool key(string_t& v) { return Text(v) && dom_.key(v); }
    bool start_object(std::size_t n) { return Value() && Open() && dom_.start_object(n); }
    // Closing gives back the level Open took, so depth_ is the current nesting and not a total:
    // [[],[]] reaches 2, not 3.
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Value() && Open() && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
        if (error_.empty()) error_ = ex.what();
        return dom_.parse_error(position, token, ex);
    }

private:
    // Keeps the first reason given, and returns false so the handlers can pass it straight to the
    // parser.
    bool Refuse(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    bool Value() {
        if (++values_ > limits_.maxValues)
            return Refuse("more than " + std::to_string(limits_.maxValues) + " values");
        return true;
    }
    bool Open() {
        // Counted before the test: with maxDepth 64 the 64th nested level passes and the 65th is
        // refused before dom_ opens it.
        if (++depth_ > limits_.maxDepth)
            return Refuse("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
        return true;
    }
    bool Text(const string_t& s) {
        if (s.size() > limits_.maxStringBytes)
            return Refuse("a string of " + std::to_string(s.size()) + " bytes, more than " +
                          std::to_string(limits_.maxStringBytes));
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<Json> dom_;
    const JsonLimits& limits_;
    std::string& error_;
    std::size_t depth_ = 0;
    std::size_t values_ = 0;
};

template <class Json>
Json Parse(std::string_view text, const JsonLimits& limits, std::string& error) {
    // A message left from an earlier call would make the test after the parse refuse a good
    // document.
    error.clear();
    if (text.size() > limits.maxBytes) {
        error = "the text is " + std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
        return Json(Json::value_t::discarded);
    }
    Json root;
    BoundedSax<Json> sax(root, limits, error);
    // The final true is strict mode: anything but whitespace after the document is an error.
    const bool ok = Json::sax_parse(text.begin(), text.end(), &sax, nlohmann::json::input_format_t::json, true);
    if (!ok || !error.empty()) {
        if (error.empty()) error = "malformed JSON";
        return Json(Json::value_t::discarded);
    }
    return root;
}

}  // namespace

nlohmann::json ParseBoundedJson(std::string_view text, const JsonLimits& limits, std::string& error) {
    return Parse<nlohmann::json>(text, limits, error);
}

nlohmann::ordered_json ParseBoundedOrderedJson(std::string_view text, const JsonLimits& limits, std::string& error) {
    return Parse<nlohmann::ordered_json>(text, limits, error);
}

}  // namespace engine
