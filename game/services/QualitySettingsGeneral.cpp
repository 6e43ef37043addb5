// QualitySettingsGeneral (see the header): creation, start-up step, value copy,
// shadow, quality-level and render-scale setters.
#include "services/QualitySettingsGeneral.h"

#include <memory>
#include <string>

#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "levels/RemoteConfig.h"
#include "persistence/GlobalVariables.h"

const char* QualitySettingsGeneral::CapabilityName(DeviceCapabilities tier) {
    switch (tier) {
        case DeviceCapabilities::VERY_LOW: return "VERY_LOW";
        case DeviceCapabilities::LOW: return "LOW";
        case DeviceCapabilities::NORMAL: return "NORMAL";
        case DeviceCapabilities::HIGH: return "HIGH";
    }
    // Reached for a byte outside the four tiers, such as one produced by a cast.
    return "VERY_LOW";
}

// ============================================================ life

void QualitySettingsGeneral::Awake() {
    // When switched off, Instance is not published by this component, so platform components that
    // look it up find nothing to work with.
    if (!QualityManagerAvailable) return;
    if (!Instance) {
        Instance = this;
        // The fresh record must exist before SetVariables copies from it. A duplicate component
        // skips both calls and so cannot replace the record that the live one created.
        EnableQualityManager();
        SetVariables();
    } else {
        engine::Object::Destroy(gameObject());
    }
    // The frame rate itself is set by the board input at its creation.
    engine::Debug::Log("FrameRate_setted_30_awake");
}

void QualitySettingsGeneral::Start() {
    if (!QualityManagerAvailable || Instance != this) return;  // off, or a duplicate on its way out
    engine::Debug::Log("FrameRate_setted_30_start");
    // The result must be stored before the normal tier's setter runs, because that setter checks
    // _isShadowsOn. With a global mode of 2 and a normal mode of 1, the light goes to soft and
    // then to hard. With a global mode of 0 it stays at none.
    _isShadowsOn = HandleShadowsForAll();
    if (_isShadowsOn) SetShadowForNormalLevel();
    // Only the quality level moves to the normal tier here. CurrentDeviceCapability and the render
    // scales are left alone until a platform component picks a tier.
    _qualityIndex = _qualityIndexForNormalLevel;
    SetQualityIndex();
}

// A duplicate destroyed by Awake also comes through here, and the check keeps it from clearing the
// live component's pointer.
void QualitySettingsGeneral::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// ============================================================ values

void QualitySettingsGeneral::EnableQualityManager() { GlobalVariables::RemoteConfig = std::make_shared<RemoteConfig>(); }

// Copies values rather than keeping a reference, so a later change to the record has no effect on
// these fields until this is called again.
void QualitySettingsGeneral::SetVariables() {
    const RemoteConfig* r = GlobalVariables::RemoteConfig.get();
    if (!r) return;
    if (!_isIOS) {
        _toggleShadowForAll = r->ToggleShadowForAll;
        _toggleShadowForVeryLowEnd = r->ToggleShadowForVeryLowEnd;
        _toggleShadowForLowEnd = r->ToggleShadowForLowEnd;
        _toggleShadowForNormalLevel = r->ToggleShadowForNormalLevel;
        _toggleShadowForHighEnd = r->ToggleShadowForHighEnd;
        _qualityIndexForVeryLowEnd = r->QualityIndexForVeryLowEnd;
        _qualityIndexForLowEnd = r->QualityIndexForLowEnd;
        _qualityIndexForNormalLevel = r->QualityIndexForNormalLevel;
        _qualityIndexForHighEnd = r->QualityIndexForHighEnd;
        _androidRamValues = r->AndroidRamValues;
        _renderScaleForVeryLowEnd = r->RenderScaleForVeryLowEnd;
        _renderScaleForLowEnd = r->RenderScaleForLowEnd;
        _renderScaleForNormalLevel = r->RenderScaleForNormalLevel;
        _renderScaleForHighEnd = r->RenderScaleForHighEnd;
    } else {
        // iOS has no very-low tier and no memory thresholds: those fields keep their values.
        _toggleShadowForAll = r->ToggleShadowForAllIOS;
        _toggleShadowForLowEnd = r->ToggleShadowForLowEndIOS;
        _toggleShadowForNormalLevel = r->ToggleShadowForNormalLevelIOS;
        _toggleShadowForHighEnd = r->ToggleShadowForHighEndIOS;
        _qualityIndexForLowEnd = r->QualityIndexForLowEndIOS;
        _qualityIndexForNormalLevel = r->QualityIndexForNormalLevelIOS;
        _qualityIndexForHighEnd = r->QualityIndexForHighEndIOS;
        _renderScaleForLowEnd = r->RenderScaleForLowEndIOS;
        _renderScaleForNormalLevel = r->RenderScaleForNormalLevelIOS;
        _renderScaleForHighEnd = r->RenderScaleForHighEndIOS;
    }
}

// ============================================================ shadows

void QualitySettingsGeneral::SetLightShadows(int mode) {
    // A missing light costs a warning and nothing else, so quality level and render scale still
    // apply in such a scene.
    if (!directionalLight) {
        engine::Debug::LogWarning("QualitySettingsGeneral: no directional light is set; shadow mode " +
                                  std::to_string(mode) + " not applied");
        return;
    }
    directionalLight->SetShadowMode(mode);  // a mode other than 0, 1, 2 logs a line and means none
}

// Reads the light back instead of testing the requested mode, so a mode the light turned into none
// counts as off. Without a light the result is false, which also silences the tier setters below.
bool QualitySettingsGeneral::HandleShadowsForAll() {
    SetLightShadows(_toggleShadowForAll);
    return directionalLight && directionalLight->shadows != engine::Light::Shadows::None;
}

// Like the other three tier setters, this is held back by _isShadowsOn: once the global mode has
// turned shadows off, a tier's own mode cannot bring them back.
void QualitySettingsGeneral::SetShadowsForVeryLowEnd() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForVeryLowEnd);
}
void QualitySettingsGeneral::SetShadowsForLowEnd() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForLowEnd);
}
void QualitySettingsGeneral::SetShadowForNormalLevel() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForNormalLevel);
}
void QualitySettingsGeneral::SetShadowForHighEnd() {
    if (_isShadowsOn) SetLightShadows(_toggleShadowForHighEnd);
}

// ============================================================ quality level

void QualitySettingsGeneral::SetQualityIndexForVeryLowEnd() {
    // The index is stored first because SetQualityIndex takes no argument and passes on whatever
    // _qualityIndex holds.
    _qualityIndex = _qualityIndexForVeryLowEnd;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndexForLowEnd() {
    _qualityIndex = _qualityIndexForLowEnd;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndexForNormalLevel() {
    _qualityIndex = _qualityIndexForNormalLevel;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndexForHighEnd() {
    _qualityIndex = _qualityIndexForHighEnd;
    SetQualityIndex();
}
void QualitySettingsGeneral::SetQualityIndex() { engine::QualitySettings::SetQualityLevel(_qualityIndex); }

// ============================================================ render scale

void QualitySettingsGeneral::WriteRenderScale(engine::RenderPipelineAsset* asset, const char* field) {
    // The field name serves the warning alone, telling which scene slot is empty. The other assets
    // are not touched.
    if (!asset) {
        engine::Debug::LogWarning(std::string("QualitySettingsGeneral: ") + field +
                                  " is not set; its render scale stays as it is");
        return;
    }
    asset->SetRenderScale(_currentRenderScaleValue);
}

// Tier LOW on engine level 1 writes the low-end scale into LowRenderPipelineAsset. If the LOW tier
// were configured with level 2, the same low-end scale would go into MediumRenderPipelineAsset.
void QualitySettingsGeneral::SetRenderScale() {
    // Asks the engine instead of reading _qualityIndex, so the asset follows the level the engine
    // reports.
    const int level = engine::QualitySettings::GetQualityLevel();
    // Must come before the switch, because the setters called there write _currentRenderScaleValue
    // as they find it.
    SetCurrentRenderScaleValue();
    switch (level) {
        case 0: SetRenderScaleForVeryLowEnd(); break;
        case 1: SetRenderScaleForLowEnd(); break;
        case 2: SetRenderScaleForNormalLevel(); break;
        default: SetRenderScaleForHighEnd(); break;
    }
}

void QualitySettingsGeneral::SetCurrentRenderScaleValue() {
    switch (CurrentDeviceCapability) {
        // This is also the case before a tier has been picked, since CurrentDeviceCapability
        // starts as VERY_LOW.
        case DeviceCapabilities::VERY_LOW: _currentRenderScaleValue = _renderScaleForVeryLowEnd; break;
        case DeviceCapabilities::LOW: _currentRenderScaleValue = _renderScaleForLowEnd; break;
        case DeviceCapabilities::HIGH: _currentRenderScaleValue = _renderScaleForHighEnd; break;
        default: _currentRenderScaleValue = _renderScaleForNormalLevel; break;
    }
}

// The name refers to the asset, not to the value: this and the three setters below write the
// current scale, whichever tier it came from. Called on its own before SetCurrentRenderScaleValue,
// it would write the initial 1.0.
void QualitySettingsGeneral::SetRenderScaleForVeryLowEnd() {
    WriteRenderScale(VeryLowRenderPipelineAsset, "VeryLowRenderPipelineAsset");
}
void QualitySettingsGeneral::SetRenderScaleForLowEnd() { WriteRenderScale(LowRenderPipelineAsset, "LowRenderPipelineAsset"); }
void QualitySettingsGeneral::SetRenderScaleForNormalLevel() {
    WriteRenderScale(MediumRenderPipelineAsset, "MediumRenderPipelineAsset");
}
// Also receives levels above 3 through the default case in SetRenderScale, so extra engine levels
// share this asset.
void QualitySettingsGeneral::SetRenderScaleForHighEnd() {
    WriteRenderScale(HighRenderPipelineAsset, "HighRenderPipelineAsset");
}
