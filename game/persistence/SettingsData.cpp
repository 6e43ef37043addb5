/*
 * Fills a settings record with its fresh values and describes its members as a table of named
 * fields. The constructor sets each camera value together with its Default partner, takes the two
 * camera move limits from the record rules, and ends with the base class's check for new fields.
 * The table holds member pointers instead of values, so one copy serves every record.
 */
#include "persistence/SettingsData.h"

#include "persistence/FieldCodec.h"

using save_codec::MakeField;

SettingsData::SettingsData(float freeCameraCameraMoveFactor, float freeCameraMoveFactor,
                           Vector3DataType freeCameraPositionOffset, Vector3DataType freeCameraAngles,
                           float freeCameraSpeed, Vector3DataType targetCameraPosOffset,
                           Vector3DataType targetCameraLookOffset, float targetCameraFollowSpeed,
                           float targetCameraLookSpeed) {
    // The member initializers in the class leave both switches false, so only a record built
    // through this constructor starts with them on.
    Sounds = true;
    Vibration = true;
    // The two limits are not parameters: their fresh values are looked up by type and member name,
    // so a renamed member must be renamed in the rules and in these strings too.
    CameraMoveMin = static_cast<float>(record_rules::Of("SettingsData", "CameraMoveMin").fresh);
    CameraMoveMax = static_cast<float>(record_rules::Of("SettingsData", "CameraMoveMax").fresh);
    // The chain runs right to left: with 0.5 passed in, the Default partner takes 0.5 first and
    // the working member then copies it. Later changes to the working member leave the partner at
    // 0.5.
    FreeCameraCameraMoveFactor = FreeCameraCameraMoveFactorDefault = freeCameraCameraMoveFactor;
    FreeCameraMoveFactor = FreeCameraMoveFactorDefault = freeCameraMoveFactor;
    FreeCameraSpeed = FreeCameraSpeedDefault = freeCameraSpeed;
    // Values, so a member and its Default partner never share one object.
    FreeCameraPositionOffset = FreeCameraPositionOffsetDefault = freeCameraPositionOffset;
    FreeCameraAngles = FreeCameraAnglesDefault = freeCameraAngles;
    TargetCameraPosOffset = TargetCameraPosOffsetDefault = targetCameraPosOffset;
    TargetCameraLookOffset = TargetCameraLookOffsetDefault = targetCameraLookOffset;
    TargetCameraFollowSpeed = TargetCameraFollowSpeedDefault = targetCameraFollowSpeed;
    TargetCameraLookSpeed = TargetCameraLookSpeedDefault = targetCameraLookSpeed;
    // Absent is a state of its own, distinct from an empty string.
    RemoteLevelOrder.reset();
    // Runs last so that it sees the members already filled; called earlier, its results could be
    // overwritten by the assignments above.
    CheckNewFields();
}

const std::vector<FieldInfo>& SettingsData::Fields() const {
    // Built once, on the first call, and then shared; initialization of a function's static is
    // thread-safe in C++. Callers get a reference that stays valid between calls.
    static const std::vector<FieldInfo> table = [] {
        using S = SettingsData;
        std::vector<FieldInfo> t;
        // Each entry pairs a name with a pointer to member. A new member needs its own line here,
        // since nothing adds it to the table automatically.
        t.push_back(MakeField("Sounds", &S::Sounds));
        t.push_back(MakeField("Vibration", &S::Vibration));
        t.push_back(MakeField("CameraMoveMin", &S::CameraMoveMin));
        t.push_back(MakeField("CameraMoveMax", &S::CameraMoveMax));
        t.push_back(MakeField("FreeCameraCameraMoveFactor", &S::FreeCameraCameraMoveFactor));
        t.push_back(MakeField("FreeCameraCameraMoveFactorDefault", &S::FreeCameraCameraMoveFactorDefault));
        t.push_back(MakeField("FreeCameraMoveFactor", &S::FreeCameraMoveFactor));
        t.push_back(MakeField("FreeCameraMoveFactorDefault", &S::FreeCameraMoveFactorDefault));
        t.push_back(MakeField("FreeCameraSpeed", &S::FreeCameraSpeed));
        t.push_back(MakeField("FreeCameraSpeedDefault", &S::FreeCameraSpeedDefault));
        t.push_back(MakeField("FreeCameraPositionOffset", &S::FreeCameraPositionOffset));
        t.push_back(MakeField("FreeCameraPositionOffsetDefault", &S::FreeCameraPositionOffsetDefault));
        t.push_back(MakeField("FreeCameraAngles", &S::FreeCameraAngles));
        t.push_back(MakeField("FreeCameraAnglesDefault", &S::FreeCameraAnglesDefault));
        t.push_back(MakeField("TargetCameraPosOffset", &S::TargetCameraPosOffset));
        t.push_back(MakeField("TargetCameraPosOffsetDefault", &S::TargetCameraPosOffsetDefault));
        t.push_back(MakeField("TargetCameraLookOffset", &S::TargetCameraLookOffset));
        t.push_back(MakeField("TargetCameraLookOffsetDefault", &S::TargetCameraLookOffsetDefault));
        t.push_back(MakeField("TargetCameraFollowSpeed", &S::TargetCameraFollowSpeed));
        t.push_back(MakeField("TargetCameraFollowSpeedDefault", &S::TargetCameraFollowSpeedDefault));
        t.push_back(MakeField("TargetCameraLookSpeed", &S::TargetCameraLookSpeed));
        t.push_back(MakeField("TargetCameraLookSpeedDefault", &S::TargetCameraLookSpeedDefault));
        t.push_back(MakeField("RemoteLevelOrder", &S::RemoteLevelOrder));
        // The inherited fields are added after the 23 declared by this class, so the table covers
        // the base part of the record as well.
        AppendBaseFields(t);
        return t;
    }();
    return table;
}
