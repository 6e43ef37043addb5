/*
 * Gives the player transform its first-launch values and the shared table by which its members are
 * read and written.
 */
#include "persistence/PlayerData.h"

#include "persistence/FieldCodec.h"

using save_codec::MakeField;

PlayerData::PlayerData() {
    PlayerPosition = Vector3DataType(0, 0, 0);
    PlayerRotation = QuaternionDataType(0, 0, 0, 0);
    PlayerSpeed = static_cast<float>(record_rules::Of("PlayerData", "PlayerSpeed").fresh);
    CheckNewFields();
}

const std::vector<FieldInfo>& PlayerData::Fields() const {
    static const std::vector<FieldInfo> table = [] {
        std::vector<FieldInfo> t;
        // Position and rotation components follow the rules of their own types; only PlayerSpeed
        // has its rule under PlayerData.
        t.push_back(MakeField("PlayerPosition", &PlayerData::PlayerPosition));
        t.push_back(MakeField("PlayerRotation", &PlayerData::PlayerRotation));
        t.push_back(MakeField("PlayerSpeed", &PlayerData::PlayerSpeed));
        AppendBaseFields(t);
        return t;
    }();
    return table;
}
