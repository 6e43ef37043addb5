/*
 * Turns touch phases into movement of this object and into zoom changes on the CameraFollow found
 * in Start. Pan and pinch are both incremental: a Began phase stores a baseline, and each later
 * step applies the difference from that baseline and then moves it. The zoom is kept in
 * CameraFollow as two values, a distance offset and a level, which the methods here set together
 * or derive one from the other. Start has to run first, since without a CameraFollow the pan and
 * zoom steps return without effect.
 */
#include "camera/CameraParentController.h"

#include <algorithm>
#include <cmath>

#include "camera/CameraFollow.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "persistence/LiveRecord.h"
#include "persistence/SettingsData.h"

using engine::Vec2;
using engine::Vec3;

namespace {
bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
Vec2 Pointer() {
    const Vec3 m = engine::Input::mousePosition();
    return {m.x, m.y};
}
}  // namespace

void CameraParentController::Start() {
    GameStateDependency::Start();
    _cameraFollow = gameObject()->GetComponentInChildren<CameraFollow>();
}

void CameraParentController::OnStateChangeCallback(GameStates state) {
    IsSettingsPanelEnable = state == GameStates::SETTINGS;
}

// ============================================================ the pan

void CameraParentController::MoveWithTouch(TouchPhase touchPhase) {
    if (IsSettingsPanelEnable) return;
    switch (touchPhase) {
        case TouchPhase::Began:
            _currentTouchPosition = _prevTouchPosition = Pointer();
            // The gain is fixed here for the whole gesture, so a zoom change in mid-drag does not
            // alter the pan speed until the next Began.
            SetCameraMoveFactor();
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            _currentTouchPosition = Pointer();
            const Vec2 d = _currentTouchPosition - _prevTouchPosition;
            // Below about 0.00001 pixel the step is skipped with _prevTouchPosition left alone, so
            // very slow movement adds up until it counts instead of being lost.
            if (!Finite(d) || glm::dot(d, d) < 1e-10f) return;
            const float width = static_cast<float>(engine::Screen::width());
            if (!_cameraFollow || !(width > 0)) return;
            _positionDifferenceTouch = d;
            // Screen y grows downward: a finger moving down must pull the board down,
            // so the rig goes forward (away from the player) by the same amount.
            _positionDifferenceTransform = {d.x * _moveFactor / width, 0, -d.y * _moveFactor / width};
            const engine::Transform* cam = _cameraFollow->transform();
            const Vec3 right = cam->rotation() * Vec3(1, 0, 0);
            const Vec3 forward = cam->rotation() * Vec3(0, 0, 1);
            Vec3 p = transform()->position();
            p -= _positionDifferenceTransform.x * right;
            // Dropping y keeps the rig's height. The vector is not rescaled, so the steeper the
            // camera looks down, the shorter the forward step.
            _cameraForwardDirection = {forward.x, 0, forward.z};
            p -= _positionDifferenceTransform.z * _cameraForwardDirection;
            if (Finite(p)) transform()->SetPosition(p);
            // The limits start at 0, so clamping before SetMoveBoundry has run would pin the rig
            // to x = 0, z = 0.
            if (_boundsSet) CheckMoveBoundry();
            // The baseline advances even when the bounds stopped the rig, so a finger that turns
            // back moves it at once.
            _prevTouchPosition = _currentTouchPosition;
            return;
        }
        default:
            return;
    }
}

// Interpolates the gain by zoom: with limits 0.5 and 1.5 and an offset of 5 out of 20, the level
// is 0.25 and the gain 0.75. A non-finite result keeps the previous gain.
void CameraParentController::SetCameraMoveFactor() {
    const float lo = live_record::CameraMoveMin(), hi = live_record::CameraMoveMax();
    float level = 0;
    if (_cameraFollow && _cameraFollow->_zoomMaxValue != 0)
        level = _cameraFollow->_zoomOutOffsetCurrent / _cameraFollow->_zoomMaxValue;
    if (!std::isfinite(level)) level = 0;
    const float f = lo + (hi - lo) * std::clamp(level, 0.0f, 1.0f);
    if (std::isfinite(f)) _moveFactor = f;
}

// ============================================================ the pinch

void CameraParentController::InputInterpretor(Vec2 first, Vec2 second, TouchPhase touchPhase) {
    const float dist = glm::distance(first, second);
    switch (touchPhase) {
        case TouchPhase::Began:
            if (!std::isfinite(dist)) return;
            _prevTouchesDistance = _currentTouchesDistance = dist;
            if (_cameraFollow) _cameraFollow->SetIsFirstPinch(true);
            return;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: {
            if (!std::isfinite(dist)) return;
            _currentTouchesDistance = dist;
            const float height = static_cast<float>(engine::Screen::height());
            float step = 0;
            // A previous distance of 0 means there is no baseline, as after
            // ResetThePreviousTouchesDistance: this step changes nothing and only records the
            // distance. Otherwise closing fingers zoom out: from 300 to 200 pixels on a height of
            // 2000 with factor 4 gives +0.2.
            if (_prevTouchesDistance != 0 && height > 0)
                step = (_prevTouchesDistance - dist) * _pinchFactor / height;
            _pinchResultvalue = step;
            ZoomOutPartial(step);
            _prevTouchesDistance = _currentTouchesDistance;
            return;
        }
        default:
            return;
    }
}

// ============================================================ the zoom operations

void CameraParentController::ZoomOutPartial(float value) {
    CameraFollow* f = _cameraFollow;
    if (!f) return;
    const bool noMax = f->_zoomMaxValue == 0;
    // The level is derived again from the offset, so the offset decides where a pinch step starts.
    f->ZoomOutCurrentValue = noMax ? 0 : f->_zoomOutOffsetCurrent / f->_zoomMaxValue;
    // Only the first step of a pinch clamps its starting level: an offset of 24 with a maximum of
    // 20 starts at 1, not 1.2. The sum passed to ZoomPinch is not clamped here.
    if (f->IsFirstPinch()) {
        f->ZoomOutCurrentValue = noMax ? 0 : std::clamp(f->_zoomOutOffsetCurrent / f->_zoomMaxValue, 0.0f, 1.0f);
        f->SetIsFirstPinch(false);
    }
    f->ZoomPinch(f->ZoomOutCurrentValue + value);
}

void CameraParentController::ZoomFull(Vec3 /*mousePosition*/) {
    CameraFollow* f = _cameraFollow;
    if (!f) return;
    if (f->IsAtTheZoomOutMapView) {
        f->_zoomOutOffsetCurrent = f->_zoomMinValue;
        f->ZoomOutCurrentValue = 0;
        // Centre on the tapped board object (its position, not the hit point).
        if (engine::Camera* cam = engine::Camera::main()) {
            const Vec3 m = engine::Input::mousePosition();
            engine::RaycastHit hit;
            if (std::isfinite(m.x) && std::isfinite(m.y) &&
                engine::Physics::Raycast(cam->ScreenPointToRay(m), hit, INFINITY, LayerMask) && hit.collider) {
                const Vec3 o = hit.collider->transform()->position();
                // Keeps the rig's own height and adds the follow offset in x and z only.
                const Vec3 p{o.x + f->PositionOffset.x, transform()->position().y, o.z + f->PositionOffset.z};
                if (Finite(p)) transform()->SetPosition(p);
            }
        }
        // Cleared even when the ray hits nothing; the camera then zooms in without recentring.
        f->IsAtTheZoomOutMapView = false;
    } else if (f->ZoomOutCurrentValue <= 0.5f) {
        // A level of exactly 0.5 still counts as zoomed in, so it goes fully out; 0.7 goes fully
        // in.
        f->_zoomOutOffsetCurrent = f->_zoomMaxValue;
        f->ZoomOutCurrentValue = 1;
    } else {
        f->_zoomOutOffsetCurrent = f->_zoomMinValue;
        f->ZoomOutCurrentValue = 0;
    }
}

void CameraParentController::ZoomInFull() {
    if (!_cameraFollow) return;
    // Level and offset change together because ZoomFull picks its direction from the level, while
    // ZoomOutPartial starts from the offset.
    _cameraFollow->ZoomOutCurrentValue = 0;
    _cameraFollow->_zoomOutOffsetCurrent = _cameraFollow->_zoomMinValue;
}

void CameraParentController::ZoomOutFull() {
    if (!_cameraFollow) return;
    _cameraFollow->ZoomOutCurrentValue = 1;
    _cameraFollow->_zoomOutOffsetCurrent = _cameraFollow->_zoomMaxValue;
}

void CameraParentController::ZoomOutToMapView() {
    if (_cameraFollow) _cameraFollow->ZoomOutToMapView();
}

// ============================================================ bounds

void CameraParentController::SetMoveBoundry(float xMin, float xMax, float yMin, float yMax) {
    _xMin = xMin, _xMax = xMax, _yMin = yMin, _yMax = yMax;
    _boundsSet = true;
}

// Clamps x and z separately and leaves y alone, so a rig pushed against one edge can still slide
// along it.
void CameraParentController::CheckMoveBoundry() {
    Vec3 p = transform()->position();
    if (p.x < _xMin) p.x = _xMin;
    if (p.x > _xMax) p.x = _xMax;
    if (p.z < _yMin) p.z = _yMin;
    if (p.z > _yMax) p.z = _yMax;
    transform()->SetPosition(p);
}
