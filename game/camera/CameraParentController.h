// CameraParentController: the free camera's rig, the scene object the player pans
// with one finger and zooms with two fingers or a double tap. The camera (with
// CameraFollow) is its child and follows it every physics step. The rig reads no
// input itself: the camera manager decides whether a touch frame is a pan, a pinch
// or a double-tap zoom and calls MoveWithTouch, InputInterpretor or ZoomFull.
//
// The board lies in the x–z plane with y up; the rig moves only in x and z and keeps
// its height. A pan moves the rig against the finger, so the board follows the
// finger; the gain (_moveFactor) is taken at every pan start from the save record's
// CameraMoveMin/CameraMoveMax by the zoom at that moment, so a zoomed-out camera
// pans faster. The pan is off while the game is in SETTINGS.
//
// Screen sizes of zero and non-finite pointer positions move nothing, so no NaN
// reaches the rig.
//
// Sections: scene values · the pan · the pinch · the zoom operations · bounds.
#pragma once

#include "core/GameStateDependency.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

class CameraFollow;

class CameraParentController : public Corvane::GameStatesFactory::GameStateDependency {
public:
    using TouchPhase = engine::TouchPhase;

    // ---- scene values and state
    /// The camera's follow component, found among the rig's children before the first frame.
    CameraFollow* _cameraFollow = nullptr;
    /// Copied by a first-launch save record; the rig's own logic does not use it.
    float CameraMoveFactor = 0.5f;
    engine::Vec2 _currentTouchPosition{0, 0};
    engine::Vec2 _prevTouchPosition{0, 0};
    /// Pointer movement of the last pan step, pixels.
    engine::Vec2 _positionDifferenceTouch{0, 0};
    /// Pan of the last step in world units (x sideways, z forward, y 0).
    engine::Vec3 _positionDifferenceTransform{0, 0, 0};
    /// Pan gain: world units per full screen width; recomputed at every pan start.
    float _moveFactor = 0.5f;
    /// Pan bounds (world x and world z); applied only once SetMoveBoundry was called.
    float _xMin = 0, _xMax = 0, _yMin = 0, _yMax = 0;
    /// Finger distance at the last and at the current pinch step, pixels.
    float _prevTouchesDistance = 0;
    float _currentTouchesDistance = 0;
    /// Zoom-level change of the last pinch step.
    float _pinchResultvalue = 0;
    /// Pinch gain: zoom levels per screen height of finger travel.
    float _pinchFactor = 4;
    /// Physics layers the map-view ray can hit (scene value).
    int LayerMask = ~0;
    /// True while the game state is SETTINGS (the pan is off).
    bool IsSettingsPanelEnable = false;
    /// The camera's forward vector with y set to 0 (not normalised).
    engine::Vec3 _cameraForwardDirection{0, 0, 0};

    float MoveFactor() const { return _moveFactor; }

    void Start() override;
    void OnStateChangeCallback(GameStates state) override;

    // ---- gestures (called by the camera manager)
    /// One-finger pan step; began restarts the gesture from the pointer position.
    void MoveWithTouch(TouchPhase touchPhase);
    /// Two-finger pinch step from the screen positions (pixels) of touch 0 and touch 1.
    void InputInterpretor(engine::Vec2 firstTouchPosition, engine::Vec2 secondTouchPosition, TouchPhase touchPhase);
    /// Double-tap zoom: out of the map view onto the tapped object, else toggles fully
    /// in / fully out. Reads the engine's pointer position itself.
    void ZoomFull(engine::Vec3 mousePosition);

    // ---- zoom operations
    /// Level 0, nearest distance; the map-view flag is left as it is.
    void ZoomInFull();
    /// Level 1, farthest distance; the map-view flag is left as it is.
    void ZoomOutFull();
    /// Changes the zoom level by `value` (a level of 1 or more enters the map view).
    void ZoomOutPartial(float value);
    void ZoomOutToMapView();
    void ResetThePreviousTouchesDistance() { _prevTouchesDistance = 0; }

    // ---- bounds
    /// Stores the pan bounds (the y pair bounds world z); later pans are clamped to them.
    void SetMoveBoundry(float xMin, float xMax, float yMin, float yMax);

private:
    void SetCameraMoveFactor();
    void CheckMoveBoundry();
    bool _boundsSet = false;
};
