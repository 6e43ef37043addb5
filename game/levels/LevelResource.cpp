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
