/*
 * Moves the camera toward a point offset from its target and keeps the zoom distance that sets it
 * back along its own forward axis. The zoom functions only store numbers; the next follow step
 * reads the distance and blends the position toward the new goal. Setting the maximum leaves the
 * current distance alone, while setting the minimum takes it to the maximum held at that moment.
 */
#include "camera/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/transform.h"

namespace {
/// A non-finite number reads as `fallback`: no NaN reaches a transform.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

void CameraFollow::SetOffsetAndAngle() {
    _currentSpeed = Speed;
    if (!Target || Target->gameObject()->IsDestroyed()) return;
    engine::Transform* t = transform();
    // The forward axis of the previous step: the angles are applied after the move.
    const engine::Vec3 forward = t->rotation() * engine::Vec3(0, 0, 1);
    const engine::Vec3 desired = Target->position() + PositionOffset - forward * _zoomOutOffsetCurrent;
    // A non-finite speed becomes 0 and holds the position. With k = 0.25 a gap of 8 units closes
    // by 2 and leaves 6.
    const float k = std::clamp(Finite(_currentSpeed, 0), 0.0f, 1.0f);
    const engine::Vec3 p = t->position();
    const engine::Vec3 next = p + (desired - p) * k;
    if (std::isfinite(next.x) && std::isfinite(next.y) && std::isfinite(next.z)) t->SetPosition(next);
    if (std::isfinite(Angles.x) && std::isfinite(Angles.y) && std::isfinite(Angles.z))
        t->SetLocalRotation(engine::QuatFromEuler(Angles));
}

void CameraFollow::SetOffsetAndAngleFromEditor() {
    // The first pass still uses the old forward axis, so after a change of Angles even Speed 1
    // needs a second pass.
    for (int i = 0; i < 50; ++i) SetOffsetAndAngle();
}

void CameraFollow::SetCameraZoomMaxValue(float value) { _zoomMaxValue = value; }

void CameraFollow::SetCameraZoomMinValue(float value) {
    _zoomMinValue = value;
    ZoomOutCurrentValue = 1;
    _zoomOutOffsetCurrent = value + (_zoomMaxValue - value);
}

void CameraFollow::Zoom(float value) {
    const float t = std::clamp(Finite(value, ZoomOutCurrentValue), 0.0f, 1.0f);
    ZoomOutCurrentValue = t;
    _zoomOutOffsetCurrent = _zoomMinValue + (_zoomMaxValue - _zoomMinValue) * t;
}

void CameraFollow::ZoomPinch(float value) {
    value = Finite(value, ZoomOutCurrentValue);
    IsAtTheZoomOutMapView = value >= 1;
    const float t = std::clamp(value, 0.0f, 1.0f);
    // With limits 5 and 20, level 0.5 gives 10 here but 12.5 in Zoom.
    float d = _zoomMaxValue * t;
    // The lower bound first: with limits the wrong way round the maximum wins.
    if (d < _zoomMinValue) d = _zoomMinValue;
    if (d > _zoomMaxValue) d = _zoomMaxValue;
    _zoomOutOffsetCurrent = d;
    ZoomOutCurrentValue = t;
}

void CameraFollow::ZoomOutToMapView() {
    IsAtTheZoomOutMapView = true;
    _zoomOutOffsetCurrent = _zoomMaxValue;
    ZoomOutCurrentValue = 1;
}
