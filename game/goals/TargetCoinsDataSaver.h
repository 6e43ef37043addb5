// TargetCoinsDataSaver: the goal progress in the save record.
//
// Copies the remaining amount of every goal-bar entry, in goal-bar order, into
// MyGameData.TargetCoinAmounts (whole numbers, truncated), after each entry's
// count-down. Nothing is written while the first-play tutorial runs.
#pragma once

class TargetCoinsDataSaver {
public:
    /// Overwrites MyGameData.TargetCoinAmounts (no-op during the tutorial or without
    /// a target manager or record).
    static void SaveTargetCoins();
};
