#include "camera/CameraManager.h"

#include <cmath>

#include "camera/CameraParentController.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"

#if __has_include("ui/CameraSettings.h")
#include "ui/CameraSettings.h"
#define COINSTACK_HAS_CAMERA_SETTINGS 1
#else
#define COINSTACK_HAS_CAMERA_SETTINGS 0
#endif

using engine::TouchPhase;

const char* ToString(CameraState s) {
    static const char* const kNames[] = {"MainMenu", "Running",      "FinalMomentum", "Complete",
                                         "Fail",     "PlayerZoomed", "PlayerUnZoomed"};
    const int i = static_cast<int>(s);
    return i >= 0 && i < 7 ? kNames[i] : "?";
}

const char* CameraManager::ToString(CameraTypes t) {
    return t == CameraTypes::FREE_CAMERA ? "FREE_CAMERA" : t == CameraTypes::TARGET_CAMERA ? "TARGET_CAMERA" : "?";
}

void CameraManager::ResetStatics() {
    Instance = nullptr;
    OnCameraStateChange.RemoveAllListeners();
}

void CameraManager::Awake() { Instance = this; }

void CameraManager::Start() {
    GameStateDependency::Start();
    _freeCameraScript = engine::Runtime::Current().FindObjectOfType<CameraParentController>();
#if COINSTACK_HAS_CAMERA_SETTINGS
    if (CameraSettings) CameraSettings->SetCameraValues();
#endif
}

void CameraManager::OnDestroy() {
    GameStateDependency::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void CameraManager::SetCameraState(::CameraState value) {
    _cameraState = value;
    if (!OnCameraStateChange.Empty()) OnCameraStateChange.Invoke(value);
}

void CameraManager::CameraInput(TouchPhase touchPhase, engine::Vec3 mousePosition, bool zoomInput) {
    if (CameraType != CameraTypes::FREE_CAMERA) return;
    CameraParentController* rig = _freeCameraScript;
    if (!rig || rig->IsDestroyed()) return;
    const int n = engine::Input::touchCount();
    if (n >= 2) {
        // A second finger down (or a third) starts a fresh pinch.
        const TouchPhase phase = _previousTouchCount == 2 ? touchPhase : TouchPhase::Began;
        rig->InputInterpretor(engine::Input::GetTouch(0).position, engine::Input::GetTouch(1).position, phase);
    } else if (zoomInput) {
        rig->ZoomFull(mousePosition);
    } else {
        // One finger left of two restarts the pan from where it is.
        const TouchPhase phase = _previousTouchCount == n ? touchPhase : TouchPhase::Began;
        rig->MoveWithTouch(phase);
    }
    _previousTouchCount = engine::Input::touchCount();
}

void CameraManager::WheelInput(float steps) {
    if (CameraType != CameraTypes::FREE_CAMERA || !std::isfinite(steps) || steps == 0) return;
    CameraParentController* rig = _freeCameraScript;
    if (!rig || rig->IsDestroyed()) return;
    // Behind an open settings panel the rig stays put, for the wheel as for a finger.
    if (rig->IsSettingsPanelEnable) return;
    // As a pinch that starts and ends in this call: the level is re-derived from the
    // distance first, so a wheel after a double tap continues from where it is.
    rig->InputInterpretor({0, 0}, {0, 0}, TouchPhase::Began);
    rig->ZoomOutPartial(-0.1f * steps);
}

void CameraManager::ActivateDeactivateCamera(CameraTypes camType) {
    if (camType == CameraTypes::FREE_CAMERA) {
        if (TargetCamera) TargetCamera->SetActive(false);
        if (FreeCamera) FreeCamera->SetActive(true);
    } else if (CameraType == CameraTypes::TARGET_CAMERA) {
        if (FreeCamera) FreeCamera->SetActive(false);
        if (TargetCamera) TargetCamera->SetActive(true);
    }
}
