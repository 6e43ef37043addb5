// CameraSettings: the camera sub-panel's six sliders, bound to the camera the scene
// uses (CameraManager::Instance->CameraType):
//   TARGET_CAMERA  the target camera's default behaviour asset (DefaultCameraState):
//                  position sliders → PosOffset, angle sliders → LookOffset;
//   FREE_CAMERA    the save record's FreeCameraPositionOffset / FreeCameraAngles and
//                  the free camera's CameraFollow (PositionOffset / Angles), together.
// Any other camera type (or no camera manager) makes every operation do nothing.
// SetCameraValues loads five sliders from those values (the Z angle slider keeps
// what it shows); the camera manager calls it before its first frame, and the
// sub-panel each time it opens.
#pragma once

#include <memory>

#include "engine/scene/component.h"

class BaseCameraState;
class CameraFollow;
class SliderBinder;

class CameraSettings : public engine::Component {
public:
    SliderBinder* CameraPosX = nullptr;
    SliderBinder* CameraPosY = nullptr;
    SliderBinder* CameraPosZ = nullptr;
    SliderBinder* CameraRotX = nullptr;
    SliderBinder* CameraRotY = nullptr;
    SliderBinder* CameraRotZ = nullptr;
    /// The target camera's default behaviour asset (shared: editing it edits the asset).
    std::shared_ptr<BaseCameraState> DefaultCameraState;
    /// The free camera's follow component.
    ::CameraFollow* CameraFollow = nullptr;

    void OnEnable() override { SetCameraValues(); }

    /// The sliders take the present camera values.
    void SetCameraValues();
    /// The stored values back to their defaults (target: the record's target-camera
    /// defaults into the asset; free: the record's position offset and X, Y angles).
    /// The live free camera follows when SetCameraValues then moves the sliders.
    void ResetCameraSettings();

    void OnCameraPosXUpdate(float value);
    void OnCameraPosYUpdate(float value);
    void OnCameraPosZUpdate(float value);
    void OnCameraRotXUpdate(float value);
    void OnCameraRotYUpdate(float value);
    void OnCameraRotZUpdate(float value);

private:
    /// One axis (0 x, 1 y, 2 z) of the position offset, or of the angles.
    void AxisUpdate(bool angle, int axis, float value);
};
