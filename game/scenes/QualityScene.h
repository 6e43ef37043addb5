// Quality tiers of the game scene (services): the quality component, with the
// directional light and the four render-pipeline assets set on it, and the
// platform component the runtime's platform asks for:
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

inline constexpr const char* kQualityManagerName = "QualityManager";
inline constexpr const char* kQualityAndroidName = "QualitySettingsAndroid";
inline constexpr const char* kQualityIosName = "QualitySettingsIos";

/// Reads the render scale of each engine quality level's render-pipeline asset
/// from assets/RenderPipelines/ (a missing or bad file: one log line, scale 1).
void LoadRenderPipelineAssets();
/// Builds the quality objects; after the board objects, whose directional light they set.
void BuildQualityObjects();

/// Adds the dump key `quality` ({tier, qualityLevel, renderScale, shadowMode, ramGB, platform}).
void RegisterQualityScript();
/// The quality dump key (also used by tests without the script runner).
void DumpQualityState(nlohmann::json& state);

}  // namespace services
