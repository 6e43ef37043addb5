/*
 * Checks the saved vibration setting before each haptic request; Instance follows the latest
 * controller to awake, and an older one's destruction leaves it alone.
 */
#include "services/VibrationController.h"

#include "persistence/LiveRecord.h"

void VibrationController::Awake() { Instance = this; }

void VibrationController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void VibrationController::Haptic(HapticTypes hapticType) {
    if (!live_record::VibrationOn()) return;
    engine::Haptics::Haptic(hapticType);
}

int VibrationController::PlayedCount(HapticTypes type) { return engine::Haptics::Count(type); }
