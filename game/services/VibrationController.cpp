#include "services/VibrationController.h"

#include "persistence/GlobalVariables.h"

void VibrationController::Awake() { Instance = this; }

void VibrationController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool VibrationController::VibrationOn() {
    const auto& data = GlobalVariables::GameData;
    return data && data->Settings && data->Settings->Vibration;
}

void VibrationController::Haptic(HapticTypes hapticType) {
    if (!VibrationOn()) return;
#if COINSTACK_ENGINE_HAPTICS
    engine::Haptics::Haptic(hapticType);
#else
    Played.push_back(hapticType);
#endif
}

int VibrationController::PlayedCount(HapticTypes type) {
#if COINSTACK_ENGINE_HAPTICS
    return engine::Haptics::Count(type);
#else
    int n = 0;
    for (HapticTypes t : Played) n += (t == type);
    return n;
#endif
}
