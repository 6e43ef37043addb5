/*
 * Builds a first-launch root record and supplies the table that ties its members to their stored
 * names. The constructor fills the three sub-records before it starts the migration pass. Fields
 * builds its table on the first call and returns the same one afterwards; it holds member
 * pointers, not values, so all instances can share it.
 */
#include "persistence/GameData.h"

#include "persistence/FieldCodec.h"

using save_codec::MakeField;

GameData::GameData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor,
                   Vector3DataType freeCameraPositionOffset, Vector3DataType freeCameraAngles, float freeCameraSpeed,
                   Vector3DataType targetCameraPosOffset, Vector3DataType targetCameraLookOffset,
                   float targetCameraFollowSpeed, float targeteCameraLookSpeed) {
    Settings = std::make_shared<SettingsData>(freeCameraCameraMoveFactor, freeCameraMoveFactor,
                                              freeCameraPositionOffset, freeCameraAngles, freeCameraSpeed,
                                              targetCameraPosOffset, targetCameraLookOffset, targetCameraFollowSpeed,
                                              targeteCameraLookSpeed);
    Player = std::make_shared<PlayerData>();
    // The leading :: is needed because the member of the same name hides the type inside the
    // class.
    MyGameData = std::make_shared<::MyGameData>();
    LevelNumber = 0;
    // Comes last so that the pass finds Settings, Player and MyGameData already allocated.
    CheckNewFields();
}

const std::vector<FieldInfo>& GameData::Fields() const {
    static const std::vector<FieldInfo> table = [] {
        std::vector<FieldInfo> t;
        t.push_back(MakeField("Settings", &GameData::Settings));
        t.push_back(MakeField("Player", &GameData::Player));
        t.push_back(MakeField("MyGameData", &GameData::MyGameData));
        t.push_back(MakeField("LevelNumber", &GameData::LevelNumber));
        AppendBaseFields(t);
        return t;
    }();
    return table;
}
