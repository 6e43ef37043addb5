// Per-level properties a level resource can carry: the free camera's zoom
// limits for that level, applied when the level instance is enabled.
//
// In a level resource (Levels/Level-N.json) they are the optional member
//   "LevelSpecificProperties": {"CameraZoomMinValue": 6, "CameraZoomMaxValue": 18}
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"

class CameraFollow;

/// The zoom limits of the free camera for one level.
struct LevelSpecificPropertiesScriptable {
    float CameraZoomMinValue = 0;
    float CameraZoomMaxValue = 0;

    /// The record from a level resource's member; nullopt when `data` has no
    /// such member, and a log line naming `source` when it is malformed
    /// (numbers missing, negative, or minimum above maximum).
    static std::optional<LevelSpecificPropertiesScriptable> FromLevel(const nlohmann::json& data,
                                                                       const std::string& source);
};

class LevelSpecificProperties : public engine::Component {
public:
    LevelSpecificPropertiesScriptable Properties;

    /// When the camera manager's type is FREE_CAMERA, gives the free camera's
    /// follow component this level's zoom limits (maximum first, then minimum:
    /// the camera ends fully zoomed out). The target camera is left alone.
    void OnEnable() override;

private:
    CameraFollow* _cameraFollow = nullptr;
};
