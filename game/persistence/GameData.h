// GameData: the root of the save record graph (GameData.corv).
#pragma once

#include <memory>

#include "persistence/BaseData.h"
#include "persistence/MyGameData.h"
#include "persistence/PlayerData.h"
#include "persistence/SettingsData.h"

class GameData : public BaseData {
public:
    static constexpr const char* kTypeName = "GameData";

    std::shared_ptr<SettingsData> Settings;
    std::shared_ptr<PlayerData> Player;
    std::shared_ptr<::MyGameData> MyGameData;
    /// Current level number, 1-based; 0: no level set yet (LevelManager writes its own).
    int LevelNumber = 0;

    /// Every member zero or absent.
    GameData() = default;
    explicit GameData(ZeroInitTag) {}
    /// A first-launch record: Settings from the camera values, fresh Player and
    /// MyGameData, then the migration pass.
    GameData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor, Vector3DataType freeCameraPositionOffset,
             Vector3DataType freeCameraAngles, float freeCameraSpeed, Vector3DataType targetCameraPosOffset,
             Vector3DataType targetCameraLookOffset, float targetCameraFollowSpeed, float targeteCameraLookSpeed);

    const std::vector<FieldInfo>& Fields() const override;
    std::shared_ptr<BaseData> NewDefault() const override { return std::make_shared<GameData>(); }
    const char* TypeName() const override { return kTypeName; }
};
