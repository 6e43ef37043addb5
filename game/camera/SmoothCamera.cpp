/*
 * Moves a camera by handing each step to a shared behaviour object, picked from a list by state
 * number. Start subscribes to state changes, optionally finds the target, and takes the first
 * entry. A state change only swaps the behaviour pointer; the next step runs the new one. The
 * engine's three update callbacks lead to the same Run, and updateType lets at most one of them
 * through.
 */
#include "camera/SmoothCamera.h"

#include "camera/BaseCameraState.h"
#include "engine/loop/runtime.h"
#include "engine/loop/time.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"

void SmoothCamera::Start() {
    ownCamera_ = gameObject()->GetComponentInChildren<engine::Camera>(true);
    // The lambda captures this, so it must not outlive the component; the second argument is the
    // key by which OnDestroy removes it.
    CameraManager::OnCameraStateChange.AddListener([this](::CameraState s) { OnCameraStateChanged(s); }, this);
    subscribed_ = true;
    if (autoFindPlayer) {
        engine::Object* found = engine::Runtime::Current().FindWithTag(targetTag);
        target = found ? found->transform() : nullptr;
        if (!found) engine::Debug::LogWarning("SmoothCamera: no object tagged \"" + targetTag + "\" to follow");
    }
    if (!cameraStates.empty())
        cameraState = cameraStates.front().cameraState;
    else
        engine::Debug::LogWarning("SmoothCamera: the camera state list is empty; the camera stays where it is");
}

void SmoothCamera::OnDestroy() {
    if (subscribed_) CameraManager::OnCameraStateChange.RemoveListener(this);
    subscribed_ = false;
    // The assets outlive this camera: they must not keep pointing at it. (Its
    // children are already detached here, so the pointer is compared, never followed.)
    const engine::Camera* own = ownCamera_;
    for (const auto& e : cameraStates)
        if (e.cameraState && e.cameraState->cam == own) e.cameraState->cam = nullptr;
    // Checked apart from the list, because cameraState is public and can hold a behaviour that is
    // not an entry.
    if (cameraState && cameraState->cam == own) cameraState->cam = nullptr;
}

void SmoothCamera::OnCameraStateChanged(::CameraState s) {
    const int i = static_cast<int>(s);
    // The range is tested before the list is indexed. With three entries, state 4 stops here, as
    // does an entry holding null.
    if (i < 0 || i >= static_cast<int>(cameraStates.size()) || !cameraStates[static_cast<size_t>(i)].cameraState) {
        engine::Debug::LogWarning(std::string("SmoothCamera: no behaviour for camera state ") + ToString(s) +
                                  " (the list holds " + std::to_string(cameraStates.size()) +
                                  " entries); the behaviour in force stays");
        return;
    }
    cameraState = cameraStates[static_cast<size_t>(i)].cameraState;
}

void SmoothCamera::Run(float deltaTime) {
    if (cameraState) cameraState->UpdateCamera(target, transform(), pivot, deltaTime);
}

void SmoothCamera::Update() {
    if (updateType == UpdateType::Update) Run(engine::Time::deltaTime());
}
void SmoothCamera::FixedUpdate() {
    if (updateType == UpdateType::FixedUpdate) Run(engine::Time::fixedDeltaTime());
}
void SmoothCamera::LateUpdate() {
    if (updateType == UpdateType::LateUpdate) Run(engine::Time::deltaTime());
}

void SmoothCamera::SnapToGoal() {
    // A step of 10 s reaches any goal whose speeds are 0.1 per second or more.
    Run(10);
}
