// PlayRecord: the save-record values the play actions read, with the fresh
// record's values when no record is loaded (small test scenes).
#pragma once

#include <algorithm>

#include "persistence/GlobalVariables.h"
#include "services/VibrationController.h"

namespace play_record {

/// The live MyGameData record, or nullptr when none is loaded.
inline MyGameData* Data() {
    return GlobalVariables::GameData ? GlobalVariables::GameData->MyGameData.get() : nullptr;
}

/// Coins a cell needs to merge (at least 1: an empty cell never merges).
inline int MinMergeAmount() {
    MyGameData* d = Data();
    return d ? std::max(1, d->MinMergeAmount) : 3;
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
