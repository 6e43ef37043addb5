/*
 * Looks the save record up afresh on each call, so a replaced record counts from the next call.
 */
#include "goals/GoalsRecord.h"

#include "persistence/GlobalVariables.h"

namespace goals {

MyGameData* Data() {
    auto& game = GlobalVariables::GameData;
    // A borrowed pointer: the record keeps ownership.
    return game ? game->MyGameData.get() : nullptr;
}

bool VibrationOn() {
    auto& game = GlobalVariables::GameData;
    return game && game->Settings && game->Settings->Vibration;
}

void SetVibration(bool on) {
    auto& game = GlobalVariables::GameData;
    if (game && game->Settings) game->Settings->Vibration = on;
}

}  // namespace goals
