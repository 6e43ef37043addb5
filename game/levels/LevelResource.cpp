/*
 * Decides whether a parsed level resource can be played, and supplies a built-in board for when
 * none can be read. Validate runs from the dimensions to the grid, then to the optional lists, and
 * stops at the first failure. The helpers share one convention: true leaves the reason untouched,
 * false fills it. The check converts and stores nothing, so later readers of the same JSON depend
 * on the bounds enforced here. FallbackData builds its level once and keeps to those bounds.
 */
#include "levels/LevelResource.h"

#include <cmath>

namespace {

// Both bounds are inclusive, so a size of 10 passes and 10.5 fails. A numeric string such as "7"
// counts as not a number.
bool Number(const nlohmann::json& data, const char* key, double lo, double hi, std::string& reason) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_number()) {
        reason = std::string("\"") + key + "\" is missing or not a number";
        return false;
    }
    const double v = it->get<double>();
    // NaN compares false with both bounds and would slip through the two comparisons, hence the
    // separate finiteness test.
    if (!std::isfinite(v) || v < lo || v > hi) {
        reason = std::string("\"") + key + "\" is " + it->dump() + ", outside " + std::to_string(lo) + " .. " +
                 std::to_string(hi);
        return false;
    }
    return true;
}

// Callers make sure the value is an array first, because size() gives 1 for a plain number or
// string. A list of exactly the limit passes: 1000 grid entries are fine, 1001 are not.
bool ShortList(const nlohmann::json& list, const std::string& what, size_t most, std::string& reason) {
    if (list.size() <= most) return true;
    reason = what + " has " + std::to_string(list.size()) +
             " entries, more than the " + std::to_string(most) + " a level may hold";
    return false;
}

// A number member, when present, lies within +-kMaxLevelValue (so that sums on
// it cannot overflow later).
bool InRange(const nlohmann::json& obj, const char* key, const std::string& where, std::string& reason) {
    auto it = obj.find(key);
    // An absent or non-numeric member passes: this checks size only, and a member that must exist
    // is tested by the caller beforehand.
    if (it == obj.end() || !it->is_number()) return true;
    const double v = it->get<double>();
    const double most = static_cast<double>(LevelResource::kMaxLevelValue);
    if (v >= -most && v <= most) return true;
    reason = where + " \"" + key + "\" is " + it->dump() + ", outside +-" + std::to_string(LevelResource::kMaxLevelValue);
    return false;
}

}  // namespace

bool LevelResource::Validate(const nlohmann::json& data, std::string& reason) {
    if (!data.is_object()) {
        reason = "the resource is not an object";
        return false;
    }
    // Cell names carry one digit per row and column: at most 10 x 10.
    if (!Number(data, "Ysize", 1, 10, reason) || !Number(data, "Xsize", 1, 10, reason) ||
        !Number(data, "Yoffset", 0.01, 100, reason) || !Number(data, "Xoffset", 0.01, 100, reason))
        return false;
    auto grid = data.find("_defaultGridData");
    if (grid == data.end() || !grid->is_array()) {
        reason = "\"_defaultGridData\" is missing or not a list";
        return false;
    }
    if (!ShortList(*grid, "\"_defaultGridData\"", kMaxListEntries, reason)) return false;
    for (size_t i = 0; i < grid->size(); ++i) {
        const nlohmann::json& e = (*grid)[i];
        // contains() must come before each [] because reading a missing key of a const object is
        // undefined. A Value of 2.0 is refused, since JSON stores it as a float, while
        // IsTutorialCoin may be left out.
        const bool ok = e.is_object() && e.contains("Value") && e["Value"].is_number_integer() &&
                        e.contains("Amount") && e["Amount"].is_number_integer() &&
                        (!e.contains("IsTutorialCoin") || e["IsTutorialCoin"].is_boolean());
        if (!ok) {
            reason = "\"_defaultGridData\" entry " + std::to_string(i) + " is not {Value, Amount, IsTutorialCoin}";
            return false;
        }
        const std::string where = "\"_defaultGridData\" entry " + std::to_string(i);
        if (!InRange(e, "Value", where, reason) || !InRange(e, "Amount", where, reason)) return false;
    }
    // Both lists may be absent, but a member that is present as null is refused as not a list.
    for (const char* key : {"TargetHolders", "Tutorials"}) {
        auto it = data.find(key);
        if (it != data.end() && !it->is_array()) {
            reason = std::string("\"") + key + "\" is not a list";
            return false;
        }
        if (it != data.end() && !ShortList(*it, std::string("\"") + key + "\"", kMaxListEntries, reason)) return false;
    }
    // The target sets are read leniently (a broken set is skipped with a log line),
    // but their sizes and numbers are bounded here.
    if (auto sets = data.find("TargetHolders"); sets != data.end()) {
        // The loop above has already returned for a non-list, so indexing is valid here.
        for (size_t i = 0; i < sets->size(); ++i) {
            const nlohmann::json& set = (*sets)[i];
            if (!set.is_object()) continue;
            const std::string where = "target set " + std::to_string(i);
            if (!InRange(set, "LevelCoinMinValue", where, reason) || !InRange(set, "LevelCoinMaxValue", where, reason))
                return false;
            auto targets = set.find("Targets");
            if (targets == set.end() || !targets->is_array()) continue;
            if (!ShortList(*targets, where + " \"Targets\"", kMaxTargetsPerSet, reason)) return false;
            for (const auto& t : *targets)
                if (t.is_object() &&
                    (!InRange(t, "CoinValue", where, reason) || !InRange(t, "CoinAmount", where, reason)))
                    return false;
        }
    }
    return true;
}

const nlohmann::json& LevelResource::FallbackData() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold on to it.
    static const nlohmann::json data = [] {
        nlohmann::json d;
        d["Ysize"] = 7;
        d["Xsize"] = 6;
        // The cell spacing of every authored level.
        d["Yoffset"] = 1.1f;
        d["Xoffset"] = 1.1f;
        d["_defaultGridData"] = nlohmann::json::array();
        // Column-major like every board; rows 3 and 5 carry the two tutorial paths.
        const int values[] = {1, 3, 1, 2, 3, 1, 2};
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 7; ++r) {
                // The two paths lie in different rows, so no cell is on both. Column 1, row 3 is
                // entry 1 * 7 + 3 = 10: the pattern would give values[4] = 3, but the first path
                // makes it 2.
                const bool first = r == 3 && c >= 1 && c <= 3;
                const bool second = r == 5 && c >= 3;
                const int v = first ? 2 : second ? 3 : values[(r + c) % 7];
                d["_defaultGridData"].push_back({{"Value", v}, {"Amount", 1}, {"IsTutorialCoin", first || second}});
            }
        // One set with two goals. The board above starts with thirteen 2s and thirteen 3s, which
        // covers the 6 and 4 asked for here.
        d["TargetHolders"] = nlohmann::json::array(
            {{{"Targets", {{{"CoinValue", 2}, {"CoinAmount", 6}}, {{"CoinValue", 3}, {"CoinAmount", 4}}}},
              {"LevelCoinMinValue", 1},
              {"LevelCoinMaxValue", 4}}});
        // Two steps for the 2s of row 3, then two for the 3s of row 5. Each path is three cells
        // long, matching StackAmount, and just the final step carries LastTutorial.
        d["Tutorials"] = nlohmann::json::array({{{"CoinValue", 2}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 2}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 3}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 3}, {"StackAmount", 3}, {"LastTutorial", true}}});
        return d;
    }();
    return data;
}
