// CameraManager: the scene's camera hub.
//
// - States the scene's camera set-up (CameraType): the free camera (the pannable,
//   zoomable rig, CameraParentController) or the target camera (SmoothCamera driven
//   by behaviour assets).
// - Turns the pointer events of the touch input (InputManager) into pan, pinch and
//   double-tap zoom calls on the rig (CameraInput); every change of the finger count
//   restarts the gesture, so the rig never jumps.
// - Turns game states into camera states and publishes each set through the
//   class-level OnCameraStateChange, which the smooth camera follows.
//
// Class-level state: Instance (cleared when the manager is destroyed) and
// OnCameraStateChange, whose listeners outlive scenes unless they remove
// themselves; ResetStatics() clears both between tests.
#pragma once

#include <cstdint>

#include "core/GameStateDependency.h"
#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

class BaseCameraState;
class CameraParentController;
class CameraSettings;
namespace engine {
class Object;
}

/// The camera state derived from the game state. The manager sets 0 to 4 only.
enum class CameraState : int {
    MainMenu = 0,
    Running = 1,
    FinalMomentum = 2,
    Complete = 3,
    Fail = 4,
    PlayerZoomed = 5,
    PlayerUnZoomed = 6,
};
/// "MainMenu", "Running", …; "?" for a value outside the list.
const char* ToString(CameraState s);

/// One entry of a smooth camera's list: the behaviour, and the state it is meant for
/// (documentation only: lookups go by the entry's position).
struct CameraStateInfo {
    std::shared_ptr<BaseCameraState> cameraState;
    ::CameraState gameState = ::CameraState::MainMenu;
};

class CameraManager : public Corvane::GameStatesFactory::GameStateDependency {
public:
    enum class CameraTypes : std::uint8_t { FREE_CAMERA = 0, TARGET_CAMERA = 1 };
    using StateChange = engine::Event<::CameraState>;

    static inline CameraManager* Instance = nullptr;
    /// Raised with the new value on every set of the camera state, also an unchanged one.
    static inline StateChange OnCameraStateChange;

    // ---- scene values
    engine::Object* FreeCamera = nullptr;
    engine::Object* TargetCamera = nullptr;
    /// The camera settings panel's binder; loaded with the camera values before the first frame.
    ::CameraSettings* CameraSettings = nullptr;
    CameraTypes CameraType = CameraTypes::TARGET_CAMERA;

    // ---- state
    ::CameraState _cameraState = ::CameraState::MainMenu;
    /// Touch count at the end of the last camera input call (free camera only).
    int _previousTouchCount = 0;
    /// The first active rig of the scene, found before the first frame (none: input ignored).
    CameraParentController* _freeCameraScript = nullptr;

    ::CameraState CameraState() const { return _cameraState; }
    /// Stores the value, then raises OnCameraStateChange with it.
    void SetCameraState(::CameraState value);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnStateChangeMainMenuCallback() override { SetCameraState(::CameraState::MainMenu); }
    void OnStateChangePlayingCallback() override { SetCameraState(::CameraState::Running); }
    void OnStateChangeFinalMomentumCallback() override { SetCameraState(::CameraState::FinalMomentum); }
    void OnStateChangeLevelCompleteCallback() override { SetCameraState(::CameraState::Complete); }
    void OnStateChangeLevelFailCallback() override { SetCameraState(::CameraState::Fail); }

    /// Routes one pointer event to the rig: two or more touches pinch, a double tap
    /// (zoomInput) toggles the zoom, anything else pans. Free camera only.
    void CameraInput(engine::TouchPhase touchPhase, engine::Vec3 mousePosition, bool zoomInput);
    /// Mouse-wheel steps as a pinch of the free camera: each step up zooms in a tenth
    /// of the zoom range (desktops have no second finger).
    void WheelInput(float steps);
    /// FREE_CAMERA: the target camera off, the free one on. Otherwise, when the scene's
    /// type is TARGET_CAMERA: the free camera off, the target one on.
    void ActivateDeactivateCamera(CameraTypes camType);

    /// "FREE_CAMERA" / "TARGET_CAMERA".
    static const char* ToString(CameraTypes t);
    static void ResetStatics();
};
