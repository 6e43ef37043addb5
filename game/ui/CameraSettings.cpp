/*
 * Moves camera values between the sliders and whichever store the scene's camera type selects.
 * Loading goes through SetCameraValues; a slider's change comes back through its handler into
 * AxisUpdate, which changes a single axis. Each path asks CameraTypeOf first and gives up if it
 * returns false, so nothing is written for a camera these sliders don't serve. Resetting changes
 * the stored values only and leaves the sliders where they are.
 */
#include "ui/CameraSettings.h"

#include "camera/BaseCameraState.h"
#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "persistence/LiveRecord.h"
#include "persistence/SettingsData.h"
#include "ui/SliderBinder.h"

namespace {
using Types = CameraManager::CameraTypes;

/// The scene's camera type; false when there is no manager or the type is neither.
bool CameraTypeOf(Types& out) {
    // `out` stays unset on this return, so callers may read it only after a true result.
    if (!CameraManager::Instance) return false;
    out = CameraManager::Instance->CameraType;
    return out == Types::FREE_CAMERA || out == Types::TARGET_CAMERA;
}

SettingsData* Settings() { return live_record::Settings(); }

void Show(SliderBinder* row, float value) {
    if (row) row->UpdateGivenValue(value);
}

// Returns a reference, so assigning to the result changes the vector itself. Any axis other than 0
// or 1 means z.
float& Axis(engine::Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
float& Axis(Vector3DataType& v, int axis) { return axis == 0 ? v.X : axis == 1 ? v.Y : v.Z; }
}  // namespace

void CameraSettings::SetCameraValues() {
    Types type;
    if (!CameraTypeOf(type)) return;
    engine::Vec3 pos, look;
    if (type == Types::TARGET_CAMERA) {
        if (!DefaultCameraState) return;
        pos = DefaultCameraState->PosOffset();
        look = DefaultCameraState->LookOffset();
    } else {
        const SettingsData* s = Settings();
        if (!s) return;
        pos = s->FreeCameraPositionOffset.GetVector3();
        look = s->FreeCameraAngles.GetVector3();
    }
    // Copies first: each slider's handler writes the values the next one reads.
    Show(CameraPosX, pos.x);
    Show(CameraPosY, pos.y);
    Show(CameraPosZ, pos.z);
    Show(CameraRotX, look.x);
    Show(CameraRotY, look.y);
}

void CameraSettings::ResetCameraSettings() {
    Types type;
    if (!CameraTypeOf(type)) return;
    SettingsData* s = Settings();
    if (!s) return;
    if (type == Types::TARGET_CAMERA) {
        if (!DefaultCameraState) return;
        DefaultCameraState->SetPosOffset(s->TargetCameraPosOffsetDefault.GetVector3());
        DefaultCameraState->SetLookOffset(s->TargetCameraLookOffsetDefault.GetVector3());
    } else {
        s->FreeCameraPositionOffset = s->FreeCameraPositionOffsetDefault;
        // Only X and Y go back, matching the two angle sliders that SetCameraValues loads; Z keeps
        // its value.
        s->FreeCameraAngles.X = s->FreeCameraAnglesDefault.X;
        s->FreeCameraAngles.Y = s->FreeCameraAnglesDefault.Y;
    }
}

void CameraSettings::AxisUpdate(bool angle, int axis, float value) {
    Types type;
    if (!CameraTypeOf(type)) return;
    if (type == Types::TARGET_CAMERA) {
        if (!DefaultCameraState) return;
        // The offset is read whole, changed in one axis and set whole, so the other two axes
        // survive: (1, 2, 3) with axis 1 and value 5 becomes (1, 5, 3).
        engine::Vec3 v = angle ? DefaultCameraState->LookOffset() : DefaultCameraState->PosOffset();
        Axis(v, axis) = value;
        if (angle)
            DefaultCameraState->SetLookOffset(v);
        else
            DefaultCameraState->SetPosOffset(v);
        return;
    }
    // The record and the live camera are written independently: without a record the camera still
    // moves, and without a camera the record still takes the value.
    if (SettingsData* s = Settings()) Axis(angle ? s->FreeCameraAngles : s->FreeCameraPositionOffset, axis) = value;
    if (CameraFollow && !CameraFollow->IsDestroyed())
        Axis(angle ? CameraFollow->Angles : CameraFollow->PositionOffset, axis) = value;
}

void CameraSettings::OnCameraPosXUpdate(float value) { AxisUpdate(false, 0, value); }
void CameraSettings::OnCameraPosYUpdate(float value) { AxisUpdate(false, 1, value); }
void CameraSettings::OnCameraPosZUpdate(float value) { AxisUpdate(false, 2, value); }
void CameraSettings::OnCameraRotXUpdate(float value) { AxisUpdate(true, 0, value); }
void CameraSettings::OnCameraRotYUpdate(float value) { AxisUpdate(true, 1, value); }
void CameraSettings::OnCameraRotZUpdate(float value) { AxisUpdate(true, 2, value); }
