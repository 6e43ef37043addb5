// Access of the goals and the screens to the live save record.
//
// The record is GlobalVariables::GameData, loaded by SaveLoadController before
// any first-frame hook; small test scenes may run without one, so every caller
// checks for null.
#pragma once

class MyGameData;

namespace goals {

/// The live MyGameData, or nullptr when no save record is loaded.
MyGameData* Data();
/// GameData.Settings.Vibration (false without a record).
bool VibrationOn();
/// Sets GameData.Settings.Vibration (no-op without a record).
void SetVibration(bool on);

}  // namespace goals
