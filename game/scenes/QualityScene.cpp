// Quality tiers of the game scene (see QualityScene.h).
#include "scenes/QualityScene.h"

#include <cmath>
#include <string>

#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "services/QualitySettingsAndroid.h"
#include "services/QualitySettingsGeneral.h"
#include "services/QualitySettingsIos.h"

namespace services {

namespace {

/// Folder of the render-pipeline assets, one file per quality level, named after the level.
constexpr const char* kPipelineFolder = "RenderPipelines/";

/// A float for the dump, without the noise of its double widening (0.6f shows as 0.6).
double Shown(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

// Prefers the light held by the quality component, so the dump describes the light the tiers work
// on. A missing component or a destroyed light falls back to a search, which may itself find
// nothing; callers must accept null.
engine::Light* SceneLight() {
    if (QualitySettingsGeneral* g = QualitySettingsGeneral::Instance)
        if (g->directionalLight && !g->directionalLight->IsDestroyed()) return g->directionalLight;
    return engine::Runtime::Current().FindObjectOfType<engine::Light>();
}

}  // namespace

// Each level is handled on its own: a missing or unusable file skips just that level, whose asset
// keeps the scale it already had.
void LoadRenderPipelineAssets() {
    for (int level = 0; level < engine::QualitySettings::levelCount(); ++level) {
        const std::string path = kPipelineFolder + engine::QualitySettings::levelName(level);
        engine::RenderPipelineAsset* asset = engine::QualitySettings::GetRenderPipelineAsset(level);
        const nlohmann::json* data = engine::Resources::Load(path);  // a missing file is logged there
        if (!data) continue;
        // A document that is not an object gets the end iterator, so no key lookup is tried on an
        // array or a plain value.
        const auto scale = data->is_object() ? data->find("renderScale") : data->end();
        // The order matters: the iterator is dereferenced only after the object and end tests have
        // passed. Writing the last test as "not greater than 0" refuses zero, negative numbers and
        // NaN alike.
        if (!data->is_object() || scale == data->end() || !scale->is_number() || !(scale->get<double>() > 0)) {
            engine::Debug::LogWarning("Quality: \"" + path + "\" has no positive \"renderScale\"; level " +
                                      std::to_string(level) + " draws at scale " + std::to_string(asset->renderScale));
            continue;
        }
        asset->SetRenderScale(scale->get<float>());
    }
}

void BuildQualityObjects() {
    engine::Runtime& rt = engine::Runtime::Current();
    const std::string& platform = rt.options().platform;
    // Searched once, before the batch, so the light must already exist. Without one the build goes
    // on with a null light after the warning.
    engine::Light* light = rt.FindObjectOfType<engine::Light>();
    if (!light) engine::Debug::LogWarning("Quality: the scene has no directional light; shadow modes are not set");
    // The batch delays Awake, so the quality component has its platform flag, light and assets in
    // place before it or the platform component starts.
    rt.Batch([&] {
        engine::Object* manager = engine::Object::Create(kQualityManagerName);
        auto* general = manager->AddComponent<QualitySettingsGeneral>();
        general->QualityManagerAvailable = true;
        general->_isIOS = platform == "ios";
        general->directionalLight = light;
        // The indices follow the engine's quality levels from lowest to highest; reordering those
        // levels would hand the wrong asset to a tier.
        general->VeryLowRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(0);
        general->LowRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(1);
        general->MediumRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(2);
        general->HighRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(3);
        // Exactly one platform component is created. Any platform other than "ios" takes the
        // Android branch, which is how a desktop gets its tier.
        if (general->_isIOS)
            engine::Object::Create(kQualityIosName)->AddComponent<QualitySettingsIos>();
        else
            engine::Object::Create(kQualityAndroidName)->AddComponent<QualitySettingsAndroid>();
    });
}

// Works without the quality objects too: the tier is then null, and with no light in the scene the
// shadow mode reads 0. The remaining values come from the engine settings, the device memory and
// the runtime options.
void DumpQualityState(nlohmann::json& state) {
    const QualitySettingsGeneral* g = QualitySettingsGeneral::Instance;
    const engine::Light* light = SceneLight();
    state["quality"] = {
        {"tier", g ? nlohmann::json(QualitySettingsGeneral::CapabilityName(g->CurrentDeviceCapability)) : nullptr},
        {"qualityLevel", engine::QualitySettings::GetQualityLevel()},
        {"renderScale", Shown(engine::QualitySettings::renderScale())},
        {"shadowMode", light ? light->shadowMode() : 0},
        {"ramGB", Shown(QualitySettingsAndroid::DeviceRamGB())},
        {"platform", engine::Runtime::Current().options().platform},
    };
}

void RegisterQualityScript() { engine::script::RegisterDump(DumpQualityState); }

}  // namespace services
