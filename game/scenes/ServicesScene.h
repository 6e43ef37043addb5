// Services part of the game scene: the development log, haptics, and the
// analytics event dispatcher with the game's event builder (both services
// switched on).
//
// Quality objects: the quality component, with the directional light and the
// four render-pipeline assets set on it, and the platform component the
// runtime's platform asks for:
//   "android", "desktop"  QualitySettingsAndroid: the tier pass by installed
//                         memory (a desktop has no quality presets of its own,
//                         so it is sorted as an Android device is)
//   "ios"                 QualitySettingsIos, and the quality component takes
//                         the iOS value set: no tier pass
// The render-pipeline assets are project data, read once per runtime from
// assets/RenderPipelines/<quality level name>.json ({"renderScale": S}).
#pragma once

#include <nlohmann/json.hpp>

namespace services {

/// Object names of the quality objects.
inline constexpr const char* kQualityManagerName = "QualityManager";
inline constexpr const char* kQualityAndroidName = "QualitySettingsAndroid";
inline constexpr const char* kQualityIosName = "QualitySettingsIos";

/// LogManager, VibrationController, SoundController (it makes the sound effects), and
/// EventManager + EventController on one object.
void BuildServicesObjects();
/// Builds the quality objects; after the board objects, whose directional light they set.
void BuildQualityObjects();

/// Reads the render scale of each engine quality level's render-pipeline asset
/// from assets/RenderPipelines/ (a missing or bad file: one log line, the scale stays).
void LoadRenderPipelineAssets();

/// Adds the dump keys `quality` ({tier, qualityLevel, renderScale, shadowMode, ramGB, platform})
/// and `audio` ({on, device, played}), and `set sounds on|off`.
void RegisterServicesScript();
/// The services dump keys (also used by tests without the script runner).
void DumpServicesState(nlohmann::json& state);

}  // namespace services
