// Map encoding of the snapshot records (GridData, TargetValues, TargetHolder).
#include "persistence/GridData.h"
#include "persistence/TargetHolder.h"
#include "persistence/TargetValues.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// Goes through double so that one clamp serves each number type; a double holds any 32-bit int
// exactly. 3000000000 reads as 2147483647, 2.9 as 2, and the text "5" as 0.
int IntMember(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) return 0;
    // Out-of-range numbers are clamped: a damaged save must not wrap a count around.
    double v = 0;
    // Tested first because is_number_integer() is also true for unsigned values. Read as signed, a
    // number above the 64-bit signed maximum would turn negative and clamp to INT_MIN.
    if (it->is_number_unsigned()) v = static_cast<double>(it->get<std::uint64_t>());
    else if (it->is_number_integer()) v = static_cast<double>(it->get<std::int64_t>());
    else if (it->is_number_float()) v = it->get<double>();
    else return 0;
    // clamp would pass a NaN through, and converting that to int is undefined.
    if (!(v == v)) return 0;  // NaN
    return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// Only a stored boolean true counts; the number 1 or the text "true" reads as false.
bool BoolMember(const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

}  // namespace

void to_json(nlohmann::json& j, const GridData& d) {
    j = nlohmann::json{{"Value", d.Value}, {"Amount", d.Amount}, {"IsTutorialCoin", d.IsTutorialCoin}};
}

void from_json(const nlohmann::json& j, GridData& d) {
    // Resetting first keeps old values out of a reused object and gives the result for input that
    // is not a map.
    d = GridData{};
    if (!j.is_object()) return;
    d.Value = IntMember(j, "Value");
    d.Amount = IntMember(j, "Amount");
    d.IsTutorialCoin = BoolMember(j, "IsTutorialCoin");
}

void to_json(nlohmann::json& j, const TargetValues& t) {
    j = nlohmann::json{{"CoinValue", t.CoinValue}, {"CoinAmount", t.CoinAmount}};
}

void from_json(const nlohmann::json& j, TargetValues& t) {
    t = TargetValues{};
    if (!j.is_object()) return;
    t.CoinValue = IntMember(j, "CoinValue");
    t.CoinAmount = IntMember(j, "CoinAmount");
}

// The list is converted element by element through the TargetValues overload above.
void to_json(nlohmann::json& j, const TargetHolder& h) {
    j = nlohmann::json{{"Targets", h.Targets},
                       {"LevelCoinMinValue", h.LevelCoinMinValue},
                       {"LevelCoinMaxValue", h.LevelCoinMaxValue}};
}

void from_json(const nlohmann::json& j, TargetHolder& h) {
    h = TargetHolder{};
    if (!j.is_object()) return;
    // A skipped entry leaves no gap: a map, the number 7 and another map give two targets, the
    // second at index 1.
    if (auto it = j.find("Targets"); it != j.end() && it->is_array())
        for (const auto& t : *it)
            if (t.is_object()) h.Targets.push_back(t.get<TargetValues>());
    h.LevelCoinMinValue = IntMember(j, "LevelCoinMinValue");
    h.LevelCoinMaxValue = IntMember(j, "LevelCoinMaxValue");
}
