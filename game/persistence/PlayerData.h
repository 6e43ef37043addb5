// PlayerData: the player transform record; kept in the save, unused by the game.
#pragma once

#include "persistence/BaseData.h"
#include "persistence/Vector3DataType.h"

class PlayerData : public BaseData {
public:
    static constexpr const char* kTypeName = "PlayerData";

    Vector3DataType PlayerPosition;
    QuaternionDataType PlayerRotation;
    float PlayerSpeed = 0;

    /// Fresh values (position 0, rotation (0,0,0,0), speed 3.5), then the migration pass.
    PlayerData();
    explicit PlayerData(ZeroInitTag) {}

    const std::vector<FieldInfo>& Fields() const override;
    std::shared_ptr<BaseData> NewDefault() const override { return std::make_shared<PlayerData>(); }
    const char* TypeName() const override { return kTypeName; }
};
