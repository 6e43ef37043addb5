// SaveCodec: CBOR encoding and the guarded reader.
#include "persistence/SaveCodec.h"

#include <charconv>
#include <cstdlib>

#include "persistence/SaveErrors.h"

namespace save_codec {

using Corvane::SaveLoadManager::SerializationError;

std::vector<std::uint8_t> Encode(const SaveJson& graph) { return SaveJson::to_cbor(graph); }

namespace {

// Builds the DOM through the library's own builder, refusing on the way what
// no save can hold. Returning false from a callback stops the reader before it
// descends further, which is what keeps a hostile nesting off the stack.
class GuardedBuilder {
public:
    using number_integer_t = SaveJson::number_integer_t;
    using number_unsigned_t = SaveJson::number_unsigned_t;
    using number_float_t = SaveJson::number_float_t;
    using string_t = SaveJson::string_t;
    using binary_t = SaveJson::binary_t;

    GuardedBuilder(SaveJson& root, std::size_t byteCount) : dom_(root, false), budget_(byteCount) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t&) { return Refuse("a byte string, which no save record holds"); }
    bool start_object(std::size_t n) { return Open(n, 2) && dom_.start_object(n); }
    bool key(string_t& k) { return dom_.key(k); }
    bool end_object() {
        --depth_;
        return dom_.end_object();
    }
    bool start_array(std::size_t n) { return Open(n, 1) && dom_.start_array(n); }
    bool end_array() {
        --depth_;
        return dom_.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (error_.empty()) error_ = ex.what();
        return false;
    }

    const std::string& error() const { return error_; }

private:
    bool Refuse(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    // Every element takes at least one byte (a map entry two), so the sum of
    // all declared lengths can never exceed the number of bytes read.
    bool Open(std::size_t declared, std::size_t bytesPerElement) {
        if (++depth_ > kMaxDepth)
            return Refuse("nesting deeper than " + std::to_string(kMaxDepth) + " levels, which no save record needs");
        if (declared != static_cast<std::size_t>(-1)) {
            if (declared > budget_ / bytesPerElement || declaredBytes_ + declared * bytesPerElement > budget_)
                return Refuse("a declared length of " + std::to_string(declared) + " elements, more than the " +
                              std::to_string(budget_) + " bytes of the file can hold");
            declaredBytes_ += declared * bytesPerElement;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<SaveJson> dom_;
    std::size_t budget_;
    std::size_t declaredBytes_ = 0;
    std::size_t depth_ = 0;
    std::string error_;
};

}  // namespace

SaveJson Decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) throw SerializationError("the file is empty");
    SaveJson root;
    GuardedBuilder builder(root, bytes.size());
    // strict = false: bytes after the first value are ignored.
    const bool ok = SaveJson::sax_parse(bytes.begin(), bytes.end(), &builder, SaveJson::input_format_t::cbor,
                                        /*strict=*/false);
    if (!ok) throw SerializationError(builder.error().empty() ? "the file is not a readable record graph" : builder.error());
    return root;
}

namespace {
void Shorten(SaveJson& j) {
    if (j.is_number_float()) {
        const double d = j.get<double>();
        const float f = static_cast<float>(d);
        if (static_cast<double>(f) != d) return;
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, f);
        if (r.ec != std::errc()) return;
        *r.ptr = '\0';
        j = std::strtod(buf, nullptr);
    } else if (j.is_structured()) {
        for (auto& e : j) Shorten(e);
    }
}
}  // namespace

SaveJson ShortestFloats(const SaveJson& graph) {
    SaveJson copy = graph;
    Shorten(copy);
    return copy;
}

}  // namespace save_codec
