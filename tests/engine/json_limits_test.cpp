// The bounded JSON reader: the documents it builds are the ones nlohmann's own
// parser builds (member order kept for the ordered kind, a repeated key
// replacing the earlier value in its place), and every limit refuses with its
// reason.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/json_limits.h"

namespace {

// Covers empty containers, an empty key, repeated keys at several depths, bare scalars at the top
// level, and the smallest signed and largest unsigned 64-bit integers, where a reader could pick
// the wrong number type.
const std::vector<std::string> kDocuments = {
    R"({"b":1,"a":2,"c":{"z":[1,2,{"y":null}],"x":"t\u00e9xt"}})",
    R"([[],{},[{}],{"":[]}])",
    R"({"k":1,"j":2,"k":3})",
    R"({"k":{"a":1},"k":[2]})",
    R"([{"a":1,"a":{"b":2,"b":3}},{"a":4}])",
    R"({"i":-9223372036854775808,"u":18446744073709551615,"f":1.5e-7,"t":true,"n":false})",
    R"("just a string")",
    R"(42)",
    R"(null)",
};

TEST(JsonLimits, BuildsWhatNlohmannBuilds) {
    for (const std::string& text : kDocuments) {
        std::string why;
        const nlohmann::ordered_json ordered = engine::ParseBoundedOrderedJson(text, {}, why);
        ASSERT_TRUE(why.empty()) << text << ": " << why;
        // The dumped text shows member order as well as values; the plain kind below sorts its
        // keys, so comparing values is enough there.
        EXPECT_EQ(ordered.dump(), nlohmann::ordered_json::parse(text).dump()) << text;
        const nlohmann::json plain = engine::ParseBoundedJson(text, {}, why);
        ASSERT_TRUE(why.empty()) << text << ": " << why;
        EXPECT_EQ(plain, nlohmann::json::parse(text)) << text;
    }
}

TEST(JsonLimits, WideObjectsKeepTheirOrderAndLastValues) {
    std::string text = "{";
    // Keys count down while values count up: i = 0 writes k19999 and i = 19994 writes k5. The
    // later "again" must replace that value without adding a member, so the size stays 20000 and
    // k5 stays at index 19994.
    for (int i = 0; i < 20000; ++i) text += "\"k" + std::to_string(19999 - i) + "\":" + std::to_string(i) + ",";
    text += "\"k5\":\"again\"}";
    std::string why;
    const nlohmann::ordered_json doc = engine::ParseBoundedOrderedJson(text, {}, why);
    ASSERT_TRUE(why.empty()) << why;
    ASSERT_EQ(doc.size(), 20000u);
    EXPECT_EQ(doc.begin().key(), "k19999");
    EXPECT_EQ(doc["k5"], "again");
    EXPECT_EQ(std::next(doc.begin(), 19994).key(), "k5");  // where it first came
}

TEST(JsonLimits, RefusesPastEachLimitWithItsReason) {
    struct Case {
        std::string text;
        engine::JsonLimits limits;
        std::string reason;
    };
    // Each object tightens one limit and leaves the others at their defaults, so a refusal can
    // only come from the limit under test.
    engine::JsonLimits depth, values, bytes, strings;
    depth.maxDepth = 3;
    values.maxValues = 4;
    bytes.maxBytes = 8;
    strings.maxStringBytes = 3;
    // Containers count as values: [1,2,3] is four and passes a limit of 4, while [1,2,3,4] is
    // five. The string limit holds for keys and values alike. An empty reason means the text must
    // be accepted.
    const std::vector<Case> cases = {
        {"[[[[1]]]]", depth, "nesting deeper than 3 levels"},
        {"[[[1]]]", depth, ""},
        {"[1,2,3,4]", values, "more than 4 values"},
        {"[1,2,3]", values, ""},
        {"[1,2,3,4,5]", bytes, "more than 8"},
        {R"({"abcd":1})", strings, "a string of 4 bytes"},
        {R"(["abcd"])", strings, "a string of 4 bytes"},
        {R"({"a":1,})", {}, "parse error"},
        {R"({"a":1} x)", {}, "parse error"},
    };
    for (const Case& c : cases) {
        std::string why;
        const nlohmann::ordered_json doc = engine::ParseBoundedOrderedJson(c.text, c.limits, why);
        if (c.reason.empty()) {
            EXPECT_FALSE(doc.is_discarded()) << c.text << ": " << why;
        } else {
            EXPECT_TRUE(doc.is_discarded()) << c.text;
            EXPECT_NE(why.find(c.reason), std::string::npos) << c.text << ": " << why;
        }
    }
}

}  // namespace
