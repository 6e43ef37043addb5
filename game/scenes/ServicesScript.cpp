// Dump key of the services: the device quality tier in force.
//
// Dump: "quality" {tier (the DeviceCapabilities name, null without a quality
//       component), qualityLevel, renderScale (of the asset in force),
//       shadowMode (of the directional light: 0 none, 1 hard, 2 soft),
//       ramGB (installed memory), platform}.
#include <cmath>

#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "scenes/ServicesScene.h"
#include "services/QualitySettingsAndroid.h"
#include "services/QualitySettingsGeneral.h"

namespace services {

namespace {

/// A float for the dump, without the noise of its double widening (0.6f shows as 0.6).
double Shown(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

engine::Light* SceneLight() {
    if (QualitySettingsGeneral* g = QualitySettingsGeneral::Instance)
        if (g->directionalLight && !g->directionalLight->IsDestroyed()) return g->directionalLight;
    return engine::Runtime::Current().FindObjectOfType<engine::Light>();
}

}  // namespace

void DumpServicesState(nlohmann::json& state) {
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

void RegisterServicesScript() { engine::script::RegisterDump(DumpServicesState); }

}  // namespace services
