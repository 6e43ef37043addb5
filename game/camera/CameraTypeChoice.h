// The camera type chosen for the run (the command line's --camera), which every
// later game scene uses instead of the authored one, and the words for the types.
#pragma once

#include <optional>
#include <string>

#include "camera/CameraManager.h"

namespace camera {

/// The camera type every later game scene uses instead of the authored one (the
/// command line's --camera); nullopt: the authored one. Reset by ResetGameStatics.
void SetCameraTypeOverride(std::optional<CameraManager::CameraTypes> type);
std::optional<CameraManager::CameraTypes> CameraTypeOverride();
/// "free" / "target" (also FREE_CAMERA / TARGET_CAMERA) to a type; false when unknown.
bool ParseCameraType(const std::string& word, CameraManager::CameraTypes& out);

}  // namespace camera
