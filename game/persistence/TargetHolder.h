// TargetHolder: one target set of the game, and the range of new coin values
// while it is played (LevelCoinMinValue up to, not including, LevelCoinMaxValue
// for random board values; the board's own draw also deals the maximum, see Coin).
//
// Saved as a map keyed by member name; missing members read as 0 / an empty list.
#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/TargetValues.h"

struct TargetHolder {
    /// The targets, in goal-bar order (left to right).
    std::vector<TargetValues> Targets;
    int LevelCoinMinValue = 0;
    int LevelCoinMaxValue = 0;

    bool operator==(const TargetHolder&) const = default;
};

void to_json(nlohmann::json& j, const TargetHolder& h);
/// Missing or mistyped members read as 0 / an empty list; targets that are not maps are skipped.
void from_json(const nlohmann::json& j, TargetHolder& h);
