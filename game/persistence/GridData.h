// GridData: one cell of the board snapshot (a value record, copied, never shared).
//
// Saved as a map keyed by member name; a member missing from a save reads as 0/false.
#pragma once

#include <nlohmann/json.hpp>

struct GridData {
    /// Value of the cell's coins.
    int Value = 0;
    /// How many coins the cell holds.
    int Amount = 0;
    /// Marks a coin of the authored first board; the snapshot writer always stores false.
    bool IsTutorialCoin = false;

    bool operator==(const GridData&) const = default;
};

void to_json(nlohmann::json& j, const GridData& d);
/// Missing or mistyped members read as 0/false.
void from_json(const nlohmann::json& j, GridData& d);
