// Bounded JSON reading: a SAX pass that checks the limits and builds the
// document itself.
//
// The builder is ours, not nlohmann's DOM parser, for the ordered documents:
// nlohmann's ordered map finds a key by walking every member before it, so an
// object of n members took n² / 2 comparisons to read (200,000 keys: 17 s).
// Here each open object keeps a hash index of its keys, and a member is
// appended in constant time; a repeated key still replaces the earlier value
// in its place, as nlohmann's parser does.
#include "engine/core/json_limits.h"

#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

template <class Json>
class BoundedSax {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;
    using object_t = typename Json::object_t;
    using array_t = typename Json::array_t;
    static constexpr bool kOrdered = std::is_same_v<Json, nlohmann::ordered_json>;

    BoundedSax(Json& root, const JsonLimits& limits, std::string& error)
        : root_(root), limits_(limits), error_(error) {}

    bool null() { return Value() && Put(Json(nullptr)); }
    bool boolean(bool v) { return Value() && Put(Json(v)); }
    bool number_integer(number_integer_t v) { return Value() && Put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return Value() && Put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return Value() && Put(Json(v)); }
    bool string(string_t& v) { return Value() && Text(v) && Put(Json(std::move(v))); }
    bool binary(binary_t& v) { return Value() && Put(Json::binary(std::move(v))); }
    bool key(string_t& v) {
        if (!Text(v)) return false;
        Open& top = open_.back();
        object_t& members = top.node->template get_ref<object_t&>();
        if constexpr (kOrdered) {
            auto [at, fresh] = top.index.try_emplace(v, members.size());
            // Appended to the vector underneath: the index has ruled out a
            // member of that name, so the map's own search is not needed.
            auto& list = static_cast<std::vector<typename object_t::value_type>&>(members);
            if (fresh) list.emplace_back(std::move(v), nullptr);
            slot_ = &list[at->second].second;
        } else {
            slot_ = &members[std::move(v)];
        }
        return true;
    }
    bool start_object(std::size_t) { return Value() && Deeper() && Enter(Json(Json::value_t::object)); }
    bool end_object() {
        open_.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Value() && Deeper() && Enter(Json(Json::value_t::array)); }
    bool end_array() {
        open_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
        if (error_.empty()) error_ = ex.what();
        return false;
    }

private:
    struct Open {
        Json* node;
        std::unordered_map<string_t, std::size_t> index;  // ordered objects: member name -> position
    };

    /// Places a value: the root, the next element of the open list, or the
    /// member whose key came last. Returns where it went.
    Json* Place(Json&& v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Json& top = *open_.back().node;
        if (top.is_array()) {
            array_t& items = top.template get_ref<array_t&>();
            items.push_back(std::move(v));
            return &items.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    bool Put(Json&& v) {
        Place(std::move(v));
        return true;
    }
    /// A list or object opens: later values go into it until it closes. Its
    /// place in its parent does not move while it is open (nothing is added
    /// to the parent meanwhile).
    bool Enter(Json&& container) {
        Json* at = Place(std::move(container));
        open_.push_back(Open{at, {}});
        return true;
    }
    bool Refuse(const std::string& why) {
        if (error_.empty()) error_ = why;
        return false;
    }
    bool Value() {
        if (++values_ > limits_.maxValues)
            return Refuse("more than " + std::to_string(limits_.maxValues) + " values");
        return true;
    }
    bool Deeper() {
        if (open_.size() + 1 > limits_.maxDepth)
            return Refuse("nesting deeper than " + std::to_string(limits_.maxDepth) + " levels");
        return true;
    }
    bool Text(const string_t& s) {
        if (s.size() > limits_.maxStringBytes)
            return Refuse("a string of " + std::to_string(s.size()) + " bytes, more than " +
                          std::to_string(limits_.maxStringBytes));
        return true;
    }

    Json& root_;
    const JsonLimits& limits_;
    std::string& error_;
    std::vector<Open> open_;
    Json* slot_ = nullptr;  // the member of the open object whose key came last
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
