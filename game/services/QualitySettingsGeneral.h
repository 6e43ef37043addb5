// QualitySettingsGeneral: the device-quality values of the four capability
// tiers and the operations that apply them to the engine's quality level, the
// render scale of the render-pipeline assets and the directional light's
// shadow mode.
//
// Life of the component:
//   Awake  (QualityManagerAvailable on) the first live instance publishes
//          itself, creates a fresh default GlobalVariables::RemoteConfig and
//          copies the Android or iOS value set from it (SetVariables); a later
//          instance destroys its own object. Both log "FrameRate_setted_30_awake".
//   Start  the global shadow mode, then — when it left shadows on — the normal
//          tier's shadow mode; the engine quality level goes to the normal
//          tier's index. Every device starts on the normal tier.
// The tier itself is picked later by the platform component
// (QualitySettingsAndroid's first frame); QualitySettingsIos picks nothing.
//
// Scene-set values: directionalLight, the four render-pipeline assets,
// QualityManagerAvailable and _isIOS (game/scenes, services part).
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Light;
struct RenderPipelineAsset;
}  // namespace engine

class QualitySettingsGeneral : public engine::Component {
public:
    /// The capability tiers, lowest first (one byte).
    enum class DeviceCapabilities : std::uint8_t { VERY_LOW = 0, LOW = 1, NORMAL = 2, HIGH = 3 };
    /// "VERY_LOW", "LOW", "NORMAL" or "HIGH".
    static const char* CapabilityName(DeviceCapabilities tier);

    /// The live quality component (the first one created); cleared when it is destroyed.
    static inline QualitySettingsGeneral* Instance = nullptr;

    /// Set in the scene: the light whose shadow mode the tiers set (none: no shadow changes).
    engine::Light* directionalLight = nullptr;
    /// The engine quality level last chosen.
    int _qualityIndex = 0;
    /// Whether shadows survived the global shadow switch (HandleShadowsForAll).
    bool _isShadowsOn = false;

    // Shadow modes (0 none, 1 hard, 2 soft): the global one applied before the
    // first frame, then one per tier.
    int _toggleShadowForAll = 2;
    int _toggleShadowForVeryLowEnd = 0;
    int _toggleShadowForLowEnd = 0;
    int _toggleShadowForNormalLevel = 1;
    int _toggleShadowForHighEnd = 1;

    // Engine quality level of each tier.
    int _qualityIndexForVeryLowEnd = 0;
    int _qualityIndexForLowEnd = 1;
    int _qualityIndexForNormalLevel = 2;
    int _qualityIndexForHighEnd = 3;

    /// Tier thresholds in gigabytes, "/"-separated, highest first (HIGH, NORMAL, LOW).
    std::string _androidRamValues = "7.3/5.3/3.6";
    const std::string& AndroidRamValues() const { return _androidRamValues; }
    void AndroidRamValues(const std::string& value) { _androidRamValues = value; }

    // Render scale of each tier (fraction of the screen resolution drawn).
    float _renderScaleForVeryLowEnd = 0.3f;
    float _renderScaleForLowEnd = 0.5f;
    float _renderScaleForNormalLevel = 0.8f;
    float _renderScaleForHighEnd = 1.0f;
    /// The render scale picked for the current tier (SetCurrentRenderScaleValue).
    float _currentRenderScaleValue = 1.0f;

    /// Set in the scene: the render-pipeline assets of engine quality levels 0, 1, 2 and 3 or more.
    engine::RenderPipelineAsset* VeryLowRenderPipelineAsset = nullptr;
    engine::RenderPipelineAsset* LowRenderPipelineAsset = nullptr;
    engine::RenderPipelineAsset* MediumRenderPipelineAsset = nullptr;
    engine::RenderPipelineAsset* HighRenderPipelineAsset = nullptr;

    /// Set in the scene: master switch; off, the component changes and logs nothing.
    bool QualityManagerAvailable = false;
    /// The tier; VERY_LOW until a tier is picked.
    DeviceCapabilities CurrentDeviceCapability = DeviceCapabilities::VERY_LOW;
    /// Set in the scene: copy the iOS value set instead of the Android one.
    bool _isIOS = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// GlobalVariables::RemoteConfig = a new record with its default values.
    void EnableQualityManager();
    /// Copies the per-tier values of the Android or iOS set from
    /// GlobalVariables::RemoteConfig; nothing without a record.
    void SetVariables();
    /// Light shadow mode = _toggleShadowForAll; true when shadows are on afterwards.
    bool HandleShadowsForAll();

    // The light's shadow mode = the tier's; only while _isShadowsOn.
    void SetShadowsForVeryLowEnd();
    void SetShadowsForLowEnd();
    void SetShadowForNormalLevel();
    void SetShadowForHighEnd();

    // _qualityIndex = the tier's quality level, and the engine's level follows.
    void SetQualityIndexForVeryLowEnd();
    void SetQualityIndexForLowEnd();
    void SetQualityIndexForNormalLevel();
    void SetQualityIndexForHighEnd();
    /// The engine quality level = _qualityIndex.
    void SetQualityIndex();

    /// The current tier's render scale into the asset of the engine's current
    /// quality level (the asset is chosen by the level, the value by the tier).
    void SetRenderScale();
    /// _currentRenderScaleValue = the render scale of CurrentDeviceCapability
    /// (NORMAL and any other value: the normal level's).
    void SetCurrentRenderScaleValue();

    // _currentRenderScaleValue into one asset's render scale.
    void SetRenderScaleForVeryLowEnd();
    void SetRenderScaleForLowEnd();
    void SetRenderScaleForNormalLevel();
    void SetRenderScaleForHighEnd();

private:
    void SetLightShadows(int mode);
    void WriteRenderScale(engine::RenderPipelineAsset* asset, const char* field);
};
