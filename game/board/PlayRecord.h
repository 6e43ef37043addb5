// PlayRecord: the save-record values the play actions read, with the fresh
// record's values when no record is loaded (small test scenes).
#pragma once

#include <algorithm>
#include <string>

#include "engine/storage/log.h"

#include "persistence/GlobalVariables.h"
#include "services/VibrationController.h"

namespace play_record {

/// The live MyGameData record, or nullptr when none is loaded.
inline MyGameData* Data() {
    return GlobalVariables::GameData ? GlobalVariables::GameData->MyGameData.get() : nullptr;
}

/// Coins a cell needs to merge. A value below 1 (a damaged save or a typed 0)
/// reads as 1, so an empty cell is never listed; it is logged once per value.
inline int MinMergeAmount() {
    MyGameData* d = Data();
    if (!d) return 3;
    if (d->MinMergeAmount >= 1) return d->MinMergeAmount;
    static int logged = 1;
    if (logged != d->MinMergeAmount) {
        logged = d->MinMergeAmount;
        engine::Debug::LogWarning("MinMergeAmount " + std::to_string(logged) + " is below 1: cells merge from 1 coin");
    }
    return 1;
}

/// Duration of one coin flight, seconds.
inline float CoinMoveSpeed() {
    MyGameData* d = Data();
    return d ? std::max(0.0f, d->CoinMoveSpeed) : 0.6f;
}

inline bool DoneTutorial() {
    MyGameData* d = Data();
    return d && d->DoneTutorial;
}

inline bool VibrationOn() { return VibrationController::VibrationOn(); }

}  // namespace play_record
