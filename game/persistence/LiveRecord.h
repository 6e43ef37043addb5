// LiveRecord: the one reader of the live save record (GlobalVariables::GameData)
// for every subsystem.
//
// Each number is read under its member's rule (RecordRules.h, the table the save
// reader and writer use too): a value beyond the range reads as the nearest end
// of it, a NaN as the first-launch value, and a value held so is logged once per
// member and value. Without a record (small test scenes) every reader gives the
// first-launch value, and the two switches read as off. So every use of a member
// sees the same value, whichever subsystem reads it.
//
// Writers that count up (money, level, target index, coin range) saturate with
// Hold, at the same limits the save reader holds, so the game never saves what
// its reader would have to mend.
//
// The snapshot writers stay with their owners (board/GridDataSaver,
// goals/TargetCoinsDataSaver): this folder includes neither board nor goals.
#pragma once

#include "persistence/GameData.h"
#include "persistence/RecordRules.h"

namespace live_record {

/// The live GameData, or nullptr when no save record is loaded.
::GameData* Game();
/// Its MyGameData, or nullptr.
::MyGameData* Data();
/// Its SettingsData, or nullptr.
::SettingsData* Settings();

/// The rules of the members the game counts up.
inline constexpr const record_rules::Rule& kLevelNumber = record_rules::Of("GameData", "LevelNumber");
inline constexpr const record_rules::Rule& kCurrentTargetIndex = record_rules::Of("MyGameData", "CurrentTargetIndex");
inline constexpr const record_rules::Rule& kMinCoinValue = record_rules::Of("MyGameData", "MinCoinValueData");
inline constexpr const record_rules::Rule& kMaxCoinValue = record_rules::Of("MyGameData", "MaxCoinValueData");

/// `v` held to the rule (NaN: the fresh value): what a saturating writer stores.
int Hold(const record_rules::Rule& rule, double v);
/// v + 1, saturating at the rule's upper limit.
int StepUp(const record_rules::Rule& rule, int v);

// ---- MyGameData, each under its rule

int CurrentMoney();
int StartGameMoney();
/// Index of the current target set (0 or more).
int CurrentTargetIndex();
/// Range of new coin values: [MinCoinValue, MaxCoinValue) plus MaxCoinValue by
/// chance; 0 and 0 while no range is set.
int MinCoinValue();
int MaxCoinValue();
/// Coins a cell needs to merge (1 or more, so an empty cell is never listed).
int MinMergeAmount();
int MinSellAmount();
/// Percent chance that a new coin takes MaxCoinValue (fresh 5).
float MaxCoinValuePossibility();
float JokerBuyPrice();
/// Seconds of one coin flight, every flight alike (0 or more, fresh 0.6).
float CoinMoveSpeed();
/// Start spacing factor of a flight: the k-th coin leaves after k − k·delay s (fresh 0.95).
float CoinMoveDelay();
bool DoneTutorial();

// ---- GameData and SettingsData

/// GameData.LevelNumber (0: no level set yet).
int LevelNumber();
/// The board camera's move-factor bounds (fresh 10 and 50).
float CameraMoveMin();
float CameraMoveMax();
/// Settings.Vibration / Settings.Sounds (off without a settings record).
bool VibrationOn();
bool SoundsOn();
/// Set the switch (no-op without a settings record).
void SetVibration(bool on);
void SetSounds(bool on);

/// The readers log a held value once per member and value; this forgets which
/// were logged (ResetGameStatics).
void ForgetLoggedValues();

}  // namespace live_record
