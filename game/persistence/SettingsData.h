// SettingsData: player and camera settings. Each member ending in Default
// keeps the value its partner started with, so the settings can be reset.
#pragma once

#include <optional>
#include <string>

#include "persistence/BaseData.h"
#include "persistence/Vector3DataType.h"

class SettingsData : public BaseData {
public:
    static constexpr const char* kTypeName = "SettingsData";

    bool Sounds = false;
    bool Vibration = false;
    float CameraMoveMin = 0;
    float CameraMoveMax = 0;
    float FreeCameraCameraMoveFactor = 0;
    float FreeCameraCameraMoveFactorDefault = 0;
    float FreeCameraMoveFactor = 0;
    float FreeCameraMoveFactorDefault = 0;
    float FreeCameraSpeed = 0;
    float FreeCameraSpeedDefault = 0;
    Vector3DataType FreeCameraPositionOffset;
    Vector3DataType FreeCameraPositionOffsetDefault;
    Vector3DataType FreeCameraAngles;
    Vector3DataType FreeCameraAnglesDefault;
    Vector3DataType TargetCameraPosOffset;
    Vector3DataType TargetCameraPosOffsetDefault;
    Vector3DataType TargetCameraLookOffset;
    Vector3DataType TargetCameraLookOffsetDefault;
    float TargetCameraFollowSpeed = 0;
    float TargetCameraFollowSpeedDefault = 0;
    float TargetCameraLookSpeed = 0;
    float TargetCameraLookSpeedDefault = 0;
    /// The last non-empty remote level order; absent until one arrives.
    std::optional<std::string> RemoteLevelOrder;

    /// Every member zero, false or absent (what a new member of an old save gets).
    SettingsData() = default;
    explicit SettingsData(ZeroInitTag) {}
    /// The fresh settings of a first launch (each Default partner gets the same
    /// value), then the migration pass.
    SettingsData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor, Vector3DataType freeCameraPositionOffset,
                 Vector3DataType freeCameraAngles, float freeCameraSpeed, Vector3DataType targetCameraPosOffset,
                 Vector3DataType targetCameraLookOffset, float targetCameraFollowSpeed, float targetCameraLookSpeed);

    const std::vector<FieldInfo>& Fields() const override;
    std::shared_ptr<BaseData> NewDefault() const override { return std::make_shared<SettingsData>(); }
    const char* TypeName() const override { return kTypeName; }
};
