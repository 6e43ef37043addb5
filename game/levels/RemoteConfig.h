// RemoteConfig: the values the event and remote-configuration service could
// override — the level order and the device-quality tuning.
//
// Only the level order is ever fetched (RemoteConfigController fills
// CurrentLevelOrder); every other member keeps the default below. Two records
// exist at run time: RemoteConfigController::Instance->RemoteConfigData (the
// fetched one) and GlobalVariables::RemoteConfig, which the quality component
// creates for itself with these defaults.
#pragma once

#include <optional>
#include <string>
#include <vector>

class RemoteConfig {
public:
    // ---- quality tiers, Android ----
    int ToggleShadowForAll = 2;
    int ToggleShadowForVeryLowEnd = 0;
    int ToggleShadowForLowEnd = 0;
    int ToggleShadowForNormalLevel = 1;
    int ToggleShadowForHighEnd = 1;
    int QualityIndexForVeryLowEnd = 0;
    int QualityIndexForLowEnd = 1;
    int QualityIndexForNormalLevel = 2;
    int QualityIndexForHighEnd = 3;
    /// Device-memory thresholds of the Android tiers (GB, "/"-separated, invariant culture).
    std::string AndroidRamValues = "7.3/5.3/3.6";
    float RenderScaleForVeryLowEnd = 0.5f;
    float RenderScaleForLowEnd = 0.6f;
    float RenderScaleForNormalLevel = 0.8f;
    float RenderScaleForHighEnd = 1.0f;

    // ---- quality tiers, iOS (no very-low-end tier) ----
    int ToggleShadowForAllIOS = 2;
    int ToggleShadowForLowEndIOS = 0;
    int ToggleShadowForNormalLevelIOS = 1;
    int ToggleShadowForHighEndIOS = 2;
    int QualityIndexForLowEndIOS = 1;
    int QualityIndexForNormalLevelIOS = 2;
    int QualityIndexForHighEndIOS = 3;
    float RenderScaleForLowEndIOS = 0.5f;
    float RenderScaleForNormalLevelIOS = 0.8f;
    float RenderScaleForHighEndIOS = 1.0f;

    // ---- level order ----
    /// The order used when the service has no value for "level_order".
    std::string DefaultLevelOrder = "1/2/3/4";
    /// The "/"-separated order received in this run; absent until an update arrives.
    std::optional<std::string> CurrentLevelOrder;
};

/// The pieces of a "/"-separated remote value (the level order, the memory
/// thresholds), empty pieces included: "1//3" has three.
std::vector<std::string> SplitRemoteList(const std::string& text);
