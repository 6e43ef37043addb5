// Per-level properties (see LevelSpecificProperties.h).
#include "levels/LevelSpecificProperties.h"

#include <cmath>

#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "engine/loop/runtime.h"
#include "engine/storage/log.h"

std::optional<LevelSpecificPropertiesScriptable> LevelSpecificPropertiesScriptable::FromLevel(
    const nlohmann::json& data, const std::string& source) {
    // A level without the member is normal and returns silently; a member that is present but
    // unusable is logged below.
    if (!data.is_object() || !data.contains("LevelSpecificProperties")) return std::nullopt;
    const nlohmann::json& p = data["LevelSpecificProperties"];
    const bool numbers = p.is_object() && p.contains("CameraZoomMinValue") && p["CameraZoomMinValue"].is_number() &&
                         p.contains("CameraZoomMaxValue") && p["CameraZoomMaxValue"].is_number();
    LevelSpecificPropertiesScriptable r;
    // get<float>() throws on a non-number, so the values are read after the type check; otherwise
    // the zeros stay and the next test rejects the record.
    if (numbers) {
        r.CameraZoomMinValue = p["CameraZoomMinValue"].get<float>();
        r.CameraZoomMaxValue = p["CameraZoomMaxValue"].get<float>();
    }
    // Finiteness is tested after narrowing, because a valid JSON number such as 1e39 does not fit
    // a float. Equal limits, such as 6 and 6, are accepted.
    if (!numbers || !std::isfinite(r.CameraZoomMinValue) || !std::isfinite(r.CameraZoomMaxValue) ||
        r.CameraZoomMinValue < 0 || r.CameraZoomMinValue > r.CameraZoomMaxValue) {
        engine::Debug::LogError("LevelSpecificProperties: the zoom limits of \"" + source +
                                "\" need CameraZoomMinValue <= CameraZoomMaxValue (numbers of 0 or more); "
                                "the camera keeps its own");
        return std::nullopt;
    }
    return r;
}

// Properties must be filled before the component is enabled: it is read here, and an unfilled
// record would hand the camera 0 for both limits.
void LevelSpecificProperties::OnEnable() {
    // Only the free camera has zoom limits; the target camera frames the board itself.
    const CameraManager* manager = CameraManager::Instance;
    if (!manager || manager->CameraType != CameraManager::CameraTypes::FREE_CAMERA) return;
    _cameraFollow = engine::Runtime::Current().FindObjectOfType<CameraFollow>();
    // With no follow component in the scene the level simply runs without its own limits.
    if (!_cameraFollow) return;
    // Maximum first: setting the minimum then leaves the camera fully zoomed out.
    _cameraFollow->SetCameraZoomMaxValue(Properties.CameraZoomMaxValue);
    _cameraFollow->SetCameraZoomMinValue(Properties.CameraZoomMinValue);
}
