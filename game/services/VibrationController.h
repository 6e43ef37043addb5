// VibrationController: plays haptic presets while the player has vibration on
// (GlobalVariables::GameData->Settings->Vibration, read on every call, so the
// settings switch takes effect at once). Requests are dropped silently when
// vibration is off or no save record is loaded.
#pragma once

#include <vector>

#include "engine/scene/component.h"

#if __has_include("engine/services/services.h")
#include "engine/services/services.h"
/// The haptics library's presets (engine/services).
using HapticTypes = engine::HapticTypes;
#define COINSTACK_ENGINE_HAPTICS 1
#else
/// The haptics library's presets.
enum class HapticTypes : int {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};
#define COINSTACK_ENGINE_HAPTICS 0
#endif

class VibrationController : public engine::Component {
public:
    static inline VibrationController* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Plays `hapticType` when vibration is switched on.
    void Haptic(HapticTypes hapticType);

    /// True when the loaded settings have vibration on.
    static bool VibrationOn();
    /// How many times `type` reached the haptics library (tests).
    static int PlayedCount(HapticTypes type);
    /// Without the engine's haptics: the presets played, oldest first.
    static inline std::vector<HapticTypes> Played;
};
