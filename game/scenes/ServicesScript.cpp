// Dump keys and commands of the services: the device quality tier in force,
// and the sound.
//
// Dump: "quality" {tier (the DeviceCapabilities name, null without a quality
//       component), qualityLevel, renderScale (of the asset in force),
//       shadowMode (of the directional light: 0 none, 1 hard, 2 soft),
//       ramGB (installed memory), platform};
//       "audio" {on (the master switch), device (the sound device's name, null
//       headless or without one), played: the effects played since the previous
//       `dump` line, oldest first, each {effect, frame, volume, pitch}}.
// Commands: set sounds on|off   the player's sound setting, as the sound button sets it.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/services/audio.h"
#include "scenes/ServicesScene.h"
#include "scenes/SetCommand.h"
#include "services/QualitySettingsAndroid.h"
#include "services/QualitySettingsGeneral.h"
#include "services/SoundController.h"

namespace services {

namespace {

/// A float for the dump, without the noise of its double widening (0.6f shows as 0.6).
double Shown(float v) { return std::round(static_cast<double>(v) * 1e6) / 1e6; }

engine::Light* SceneLight() {
    if (QualitySettingsGeneral* g = QualitySettingsGeneral::Instance)
        if (g->directionalLight && !g->directionalLight->IsDestroyed()) return g->directionalLight;
    return engine::Runtime::Current().FindObjectOfType<engine::Light>();
}

nlohmann::json AudioState() {
    const engine::AudioService& audio = engine::Audio::Service();
    nlohmann::json played = nlohmann::json::array();
    for (const engine::AudioPlay& p : audio.Unshown())
        played.push_back({{"effect", p.effect}, {"frame", p.frame}, {"volume", Shown(p.volume)}, {"pitch", Shown(p.pitch)}});
    const std::optional<std::string> device = audio.DeviceName();
    return {{"on", audio.Enabled()},
            {"device", device ? nlohmann::json(*device) : nlohmann::json(nullptr)},
            {"played", std::move(played)}};
}

void SetSounds(engine::script::Context&, const std::vector<std::string>& a) {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) throw engine::script::Error("usage: set sounds on|off");
    SoundController::SetSounds(a[0] == "on");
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
    state["audio"] = AudioState();
}

void RegisterServicesScript() {
    engine::script::RegisterDump(DumpServicesState);
    engine::script::RegisterDumpShown([] { engine::Audio::Service().MarkShown(); });
    scenes::RegisterSetCommand("sounds", SetSounds, "set sounds on|off");
}

}  // namespace services
