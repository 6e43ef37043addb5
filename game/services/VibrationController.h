// VibrationController: plays haptic presets while the player has vibration on
// (Settings.Vibration through live_record::VibrationOn, read on every call, so the
// settings switch takes effect at once). Requests are dropped silently when
// vibration is off or no save record is loaded.
#pragma once

#include "engine/scene/component.h"
#include "engine/services/services.h"

/// The haptics library's presets (engine/services).
using HapticTypes = engine::HapticTypes;

class VibrationController : public engine::Component {
public:
    static inline VibrationController* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Plays `hapticType` when vibration is switched on.
    void Haptic(HapticTypes hapticType);

    /// How many times `type` reached the haptics library (tests).
    static int PlayedCount(HapticTypes type);
};
