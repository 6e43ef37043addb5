/*
 * Lets a haptic request through only while the saved vibration setting is on.
 */
#include "services/VibrationController.h"

#include "persistence/GlobalVariables.h"

void VibrationController::Awake() { Instance = this; }

void VibrationController::OnDestroy() {
    // Leaves Instance alone when another controller has already taken it over.
    if (Instance == this) Instance = nullptr;
}

bool VibrationController::VibrationOn() {
    const auto& data = GlobalVariables::GameData;
    // A missing record or missing settings counts as off.
    return data && data->Settings && data->Settings->Vibration;
}

void VibrationController::Haptic(HapticTypes hapticType) {
    if (!VibrationOn()) return;
    engine::Haptics::Haptic(hapticType);
}

int VibrationController::PlayedCount(HapticTypes type) { return engine::Haptics::Count(type); }
