#include "levels/LevelResource.h"

#include <cmath>

namespace {

bool Number(const nlohmann::json& data, const char* key, double lo, double hi, std::string& reason) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_number()) {
        reason = std::string("\"") + key + "\" is missing or not a number";
        return false;
    }
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) {
        reason = std::string("\"") + key + "\" is " + it->dump() + ", outside " + std::to_string(lo) + " .. " +
                 std::to_string(hi);
        return false;
    }
    return true;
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
    for (size_t i = 0; i < grid->size(); ++i) {
        const nlohmann::json& e = (*grid)[i];
        const bool ok = e.is_object() && e.contains("Value") && e["Value"].is_number_integer() &&
                        e.contains("Amount") && e["Amount"].is_number_integer() &&
                        (!e.contains("IsTutorialCoin") || e["IsTutorialCoin"].is_boolean());
        if (!ok) {
            reason = "\"_defaultGridData\" entry " + std::to_string(i) + " is not {Value, Amount, IsTutorialCoin}";
            return false;
        }
    }
    for (const char* key : {"TargetHolders", "Tutorials"}) {
        auto it = data.find(key);
        if (it != data.end() && !it->is_array()) {
            reason = std::string("\"") + key + "\" is not a list";
            return false;
        }
    }
    return true;
}

const nlohmann::json& LevelResource::FallbackData() {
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
                const bool first = r == 3 && c >= 1 && c <= 3;
                const bool second = r == 5 && c >= 3;
                const int v = first ? 2 : second ? 3 : values[(r + c) % 7];
                d["_defaultGridData"].push_back({{"Value", v}, {"Amount", 1}, {"IsTutorialCoin", first || second}});
            }
        d["TargetHolders"] = nlohmann::json::array(
            {{{"Targets", {{{"CoinValue", 2}, {"CoinAmount", 6}}, {{"CoinValue", 3}, {"CoinAmount", 4}}}},
              {"LevelCoinMinValue", 1},
              {"LevelCoinMaxValue", 4}}});
        d["Tutorials"] = nlohmann::json::array({{{"CoinValue", 2}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 2}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 3}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 3}, {"StackAmount", 3}, {"LastTutorial", true}}});
        return d;
    }();
    return data;
}
