// QualitySettingsAndroid: sorts the device into a capability tier by its
// installed memory, once, on its first frame (after every component has
// started), and applies the tier through QualitySettingsGeneral::Instance.
//
// The tier pass (QualitySettingOnEnable) logs "ram editor = " + the threshold
// text, "Device Ram = " + the memory in GB, picks HIGH / NORMAL / LOW against
// the first three thresholds (ram >= threshold, in that order; else VERY_LOW),
// sets the tier, its quality level, the render scale and its shadow mode, and
// logs "ramsize = " + the memory in MB. A threshold that is missing (fewer than
// three numbers) or does not parse is never met, with one log line naming it:
// the tiers above a bad threshold can still be picked, that tier cannot.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "services/QualityPlatformSlot.h"

class QualitySettingsAndroid : public QualityPlatformSlot<QualitySettingsAndroid> {
public:
    /// The tier pass (see the header comment); nothing without a live quality component.
    void QualitySettingOnEnable();

    /// The "/"-separated thresholds as numbers ("." decimal point on every
    /// device), empty pieces kept; a piece that is not a number is nullopt.
    static std::vector<std::optional<float>> ParseRamThresholds(const std::string& text);
    /// Installed memory in gigabytes, as the tier pass computes it (MB / 1024).
    static float DeviceRamGB();

private:
    friend class QualityPlatformSlot<QualitySettingsAndroid>;
    void OnFirstFrame() { QualitySettingOnEnable(); }
};
