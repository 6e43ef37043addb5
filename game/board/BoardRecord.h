// Board access to the live save record (GlobalVariables::GameData->MyGameData).
//
// Small test scenes may run without a record; every reader then gets the value a
// fresh record holds, so the board behaves as on a first launch.
#pragma once

class MyGameData;

namespace board_record {

/// The live MyGameData, or nullptr when no save record is loaded.
MyGameData* Data();
/// Seconds of one coin flight (fresh 0.6).
float CoinMoveSpeed();
/// Start spacing factor of a flight: the k-th coin leaves after k − k·delay s (fresh 0.95).
float CoinMoveDelay();
/// Range of new coin values: [MinCoinValue, MaxCoinValue) plus MaxCoinValue by chance.
int MinCoinValue();
int MaxCoinValue();
/// Percent chance that a new coin takes MaxCoinValue (fresh 5).
float MaxCoinValuePossibility();
bool DoneTutorial();

}  // namespace board_record
