// RecordRules: the one table of the save records' numbers. Each numeric member
// has a rule: the range it is held to and its first-launch value.
//
//   the records' constructors ... take their fresh values from it
//   the save writer ............. saturates every number at its range (NaN: the
//                                 fresh value), so it never writes what the reader
//                                 would mend
//   the save reader ............. mends a stored number beyond its range to the
//                                 nearest end of it (a NaN to the fresh value) and
//                                 notes the member; the rest of the record loads
//   LiveRecord .................. reads the live record through the same rules,
//                                 and hands out the fresh value without a record
//
// A member the table does not name is held to +-kMaxMagnitude (money, levels,
// coin values and amounts never come near it, and sums of two such values still
// fit an int) with a fresh value of 0.
#pragma once

#include <cmath>
#include <string_view>

namespace record_rules {

/// The range every number of a record lies in unless its rule says less.
inline constexpr double kMaxMagnitude = 1'000'000'000;

struct Rule {
    double lo = -kMaxMagnitude;
    double hi = kMaxMagnitude;
    /// What a fresh record holds (and what a NaN is read as).
    double fresh = 0;

    /// `v` held to the range; NaN becomes the fresh value.
    constexpr double Hold(double v) const {
        if (v != v) return fresh;
        return v < lo ? lo : (v > hi ? hi : v);
    }
    constexpr bool Holds(double v) const { return v >= lo && v <= hi; }
    int HoldInt(double v) const { return static_cast<int>(Hold(v)); }
    float HoldFloat(double v) const { return static_cast<float>(Hold(v)); }
};

/// The rule of a member not in the table.
inline constexpr Rule kNumber{};

struct MemberRule {
    std::string_view record;  // the record type ("MyGameData", "GridData", …)
    std::string_view member;
    Rule rule;
};

/// Every numeric member whose rule is not kNumber. A list member's rule holds
/// each of its elements.
inline constexpr MemberRule kTable[] = {
    // GameData: 0 is "no level set yet" (LevelManager picks its starting level).
    {"GameData", "LevelNumber", {0, kMaxMagnitude, 0}},
    // MyGameData. CurrentMoney keeps the whole range: -1 means "give StartGameMoney at
    // the next start", so a floor of -1 would turn a tester's -5 into a gift.
    {"MyGameData", "CurrentMoney", {-kMaxMagnitude, kMaxMagnitude, 0}},
    {"MyGameData", "CurrentTargetIndex", {0, kMaxMagnitude, 0}},
    {"MyGameData", "StartGameMoney", {-kMaxMagnitude, kMaxMagnitude, 50}},
    // Below 1 an empty cell would be listed for a merge.
    {"MyGameData", "MinMergeAmount", {1, kMaxMagnitude, 3}},
    {"MyGameData", "MinSellAmount", {-kMaxMagnitude, kMaxMagnitude, 3}},
    {"MyGameData", "MaxCoinValuePossibility", {-kMaxMagnitude, kMaxMagnitude, 5}},
    {"MyGameData", "JokerBuyPrice", {-kMaxMagnitude, kMaxMagnitude, 100}},
    // Seconds of one coin flight: a negative time has no meaning to a tween.
    {"MyGameData", "CoinMoveSpeed", {0, kMaxMagnitude, 0.6}},
    {"MyGameData", "CoinMoveDelay", {-kMaxMagnitude, kMaxMagnitude, 0.95}},
    {"MyGameData", "TargetCoinAmounts", {0, kMaxMagnitude, 0}},
    // SettingsData (the camera values passed to its constructor have no fresh value of their own).
    {"SettingsData", "CameraMoveMin", {-kMaxMagnitude, kMaxMagnitude, 10}},
    {"SettingsData", "CameraMoveMax", {-kMaxMagnitude, kMaxMagnitude, 50}},
    {"PlayerData", "PlayerSpeed", {-kMaxMagnitude, kMaxMagnitude, 3.5}},
    // One board cell of the snapshot: coins restored into it (a stack rarely passes 20).
    {"GridData", "Amount", {0, 100, 0}},
};

/// The rule of `member` of record type `record` (kNumber when the table has none).
constexpr const Rule& Of(std::string_view record, std::string_view member) {
    for (const MemberRule& m : kTable)
        if (m.record == record && m.member == member) return m.rule;
    return kNumber;
}

}  // namespace record_rules
