// The camera type chosen for the run (see CameraTypeChoice.h).
#include "camera/CameraTypeChoice.h"

namespace camera {

namespace {
// The function-local static is built on the first call, so it is ready even during static
// initialisation elsewhere. It starts empty, meaning no override.
std::optional<CameraManager::CameraTypes>& Override() {
    static std::optional<CameraManager::CameraTypes> type;
    return type;
}
}  // namespace

void SetCameraTypeOverride(std::optional<CameraManager::CameraTypes> type) { Override() = type; }
std::optional<CameraManager::CameraTypes> CameraTypeOverride() { return Override(); }

// Matching is exact and case-sensitive. On failure out keeps its value, so a caller can preset a
// default.
bool ParseCameraType(const std::string& word, CameraManager::CameraTypes& out) {
    if (word == "free" || word == "FREE_CAMERA") {
        out = CameraManager::CameraTypes::FREE_CAMERA;
        return true;
    }
    if (word == "target" || word == "TARGET_CAMERA") {
        out = CameraManager::CameraTypes::TARGET_CAMERA;
        return true;
    }
    return false;
}

}  // namespace camera
