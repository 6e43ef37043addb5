// TargetValues: one target of a set: merge CoinAmount coins of CoinValue.
//
// Saved as a map keyed by member name; a member missing from a save reads as 0.
#pragma once

#include <nlohmann/json.hpp>

struct TargetValues {
    int CoinValue = 0;
    int CoinAmount = 0;

    bool operator==(const TargetValues&) const = default;
};

void to_json(nlohmann::json& j, const TargetValues& t);
/// Missing or mistyped members read as 0.
void from_json(const nlohmann::json& j, TargetValues& t);
