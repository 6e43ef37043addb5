// CameraFollow: the free camera itself, a child of the rig (CameraParentController).
//
// Every physics step it moves toward its target point: the target's position plus a
// fixed offset, stood back along the camera's own forward axis by the zoom distance;
// its local rotation is the fixed Euler angles. The zoom is kept twice: as a distance
// (_zoomOutOffsetCurrent, world units) and as a level (ZoomOutCurrentValue, 0 fully
// in, 1 fully out). `Zoom` interpolates between the two limits; `ZoomPinch` scales
// the maximum and clamps it (the pinch and the map view use it).
//
// Depends on: engine transforms only. The rig and the camera manager call the zoom
// operations; the per-level zoom limits call the two setters.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Transform;
}

class CameraFollow : public engine::Component {
public:
    /// The point followed (scene value); nothing moves while it is unset or destroyed.
    engine::Transform* Target = nullptr;
    /// World offset added to the target position.
    engine::Vec3 PositionOffset{0, 0, 0};
    /// Nearest zoom distance, world units.
    float _zoomMinValue = 0;
    /// Current zoom distance along the camera's forward axis, world units.
    float _zoomOutOffsetCurrent = 0;
    /// Normalised zoom level: 0 fully in, 1 fully out.
    float ZoomOutCurrentValue = 0;
    /// Farthest zoom distance, world units.
    float _zoomMaxValue = 20;
    /// True while the camera is in the zoomed-out map view (a pinch reached level 1).
    bool IsAtTheZoomOutMapView = false;
    /// Local rotation as Euler angles, degrees (z, then x, then y).
    engine::Vec3 Angles{0, 0, 0};
    /// Follow blend per physics step: 1 or more snaps, 0 or less freezes the position.
    float Speed = 1;
    /// `Speed` as taken at the start of the last follow step.
    float _currentSpeed = 0;

    float ZoomOutOffsetCurrent() const { return _zoomOutOffsetCurrent; }
    float ZoomMaxValue() const { return _zoomMaxValue; }
    /// True from a two-finger touch-down until the first pinch step.
    bool IsFirstPinch() const { return _isFirstPinch; }
    void SetIsFirstPinch(bool on) { _isFirstPinch = on; }

    void FixedUpdate() override { SetOffsetAndAngle(); }

    /// One follow step (see the header comment).
    void SetOffsetAndAngle();
    /// Fifty follow steps at once: with any positive Speed the camera sits on its goal.
    void SetOffsetAndAngleFromEditor();

    /// `_zoomMaxValue` = value.
    void SetCameraZoomMaxValue(float value);
    /// `_zoomMinValue` = value; the camera ends fully zoomed out (level 1, distance at
    /// the maximum); the map-view flag is left as it is.
    void SetCameraZoomMinValue(float value);
    /// Level t = clamp(value, 0, 1); distance = min + (max − min)·t.
    void Zoom(float value);
    /// Map view on when value ≥ 1; level t = clamp(value, 0, 1); distance = max·t
    /// clamped to [min, max].
    void ZoomPinch(float value);
    /// Map view on, fully out.
    void ZoomOutToMapView();

private:
    bool _isFirstPinch = true;
};
