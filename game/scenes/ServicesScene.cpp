// Services part of the game scene (see ServicesScene.h).
#include "scenes/ServicesScene.h"

#include <string>

#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "services/EventController.h"
#include "services/EventManager.h"
#include "services/LogManager.h"
#include "services/QualitySettingsAndroid.h"
#include "services/QualitySettingsGeneral.h"
#include "services/QualitySettingsIos.h"
#include "services/SoundController.h"
#include "services/VibrationController.h"

namespace services {

namespace {

/// Folder of the render-pipeline assets, one file per quality level, named after the level.
constexpr const char* kPipelineFolder = "RenderPipelines/";

}  // namespace

void BuildServicesObjects() {
    engine::Object::Create("LogManager")->AddComponent<LogManager>();
    engine::Object::Create("VibrationController")->AddComponent<VibrationController>();
    engine::Object::Create("SoundController")->AddComponent<SoundController>();

    engine::Object* o = engine::Object::Create("EventManager");
    auto* em = o->AddComponent<EventManager>();
    em->UseProgressionAnalytics = true;
    em->UseEventService = true;
    o->AddComponent<EventController>();
}

void LoadRenderPipelineAssets() {
    // The loop follows the engine's own level count, so an added level needs a file of its name
    // but no change here. A level named "Low" would be read from "RenderPipelines/Low".
    for (int level = 0; level < engine::QualitySettings::levelCount(); ++level) {
        const std::string path = kPipelineFolder + engine::QualitySettings::levelName(level);
        engine::RenderPipelineAsset* asset = engine::QualitySettings::GetRenderPipelineAsset(level);
        const nlohmann::json* data = engine::Resources::Load(path);  // a missing file is logged there
        if (!data) continue;
        // The lookup happens for a JSON object alone; an array or a bare number gets the end
        // iterator and is turned down by the check below.
        const auto scale = data->is_object() ? data->find("renderScale") : data->end();
        // The order of these tests matters: scale may be dereferenced only once it is known not to
        // be the end iterator. A renderScale of 0, -1 or "0.8" as a string is refused, while 0.8
        // passes.
        if (!data->is_object() || scale == data->end() || !scale->is_number() || !(scale->get<double>() > 0)) {
            engine::Debug::LogWarning("Quality: \"" + path + "\" has no positive \"renderScale\"; level " +
                                      std::to_string(level) + " draws at scale " + std::to_string(asset->renderScale));
            // One bad file costs that level its new scale and nothing more; the remaining levels
            // are still read.
            continue;
        }
        asset->SetRenderScale(scale->get<float>());
    }
}

// Puts the quality component on one object and the platform component on a second one, chosen by
// the runtime's platform option.
void BuildQualityObjects() {
    engine::Runtime& rt = engine::Runtime::Current();
    const std::string& platform = rt.options().platform;
    engine::Light* light = rt.FindObjectOfType<engine::Light>();
    if (!light) engine::Debug::LogWarning("Quality: the scene has no directional light; shadow modes are not set");
    rt.Batch([&] {
        engine::Object* manager = engine::Object::Create(kQualityManagerName);
        auto* general = manager->AddComponent<QualitySettingsGeneral>();
        general->QualityManagerAvailable = true;
        // An exact match on "ios" decides; any other platform string ends up in the Android branch
        // below.
        general->_isIOS = platform == "ios";
        // May be null after the warning above. SceneLight in the dump code copes with that by
        // searching the scene again.
        general->directionalLight = light;
        // The four fields are tied to level indices 0 to 3, so the engine's quality levels must
        // stay ordered from very low to high. Reordering them would hand a tier the wrong asset
        // without any error.
        general->VeryLowRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(0);
        general->LowRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(1);
        general->MediumRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(2);
        general->HighRenderPipelineAsset = engine::QualitySettings::GetRenderPipelineAsset(3);
        if (general->_isIOS)
            engine::Object::Create(kQualityIosName)->AddComponent<QualitySettingsIos>();
        else
            engine::Object::Create(kQualityAndroidName)->AddComponent<QualitySettingsAndroid>();
    });
}

}  // namespace services
