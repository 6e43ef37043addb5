// QualitySettingsIos: the iOS slot of the quality tiers. It keeps one live
// instance and marks its first frame, but picks no tier: on iOS the quality
// component's start-up step (the normal tier's quality level and shadow mode)
// stays in force and the render-pipeline assets are left as they are.
#pragma once

#include "services/QualityPlatformSlot.h"

class QualitySettingsIos : public QualityPlatformSlot<QualitySettingsIos> {
public:
    /// Does nothing (there is no iOS tier pass).
    void QualitySettingsOnEnable() {}

private:
    friend class QualityPlatformSlot<QualitySettingsIos>;
    void OnFirstFrame() {}
};
