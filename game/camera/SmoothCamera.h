// SmoothCamera: the target camera. Holds one behaviour per camera state (entry i for
// CameraState i), switches when the camera manager announces a state, and runs the
// behaviour in force every frame, every physics step or after all updates.
//
// Object layout: this component's own transform is the one the behaviours move and
// turn; `pivot` (a child) is moved toward the behaviour's posOffset, and the engine
// camera sits on the pivot or below it.
//
// A state without a list entry (a list shorter than five) keeps the behaviour in
// force and logs a line. When destroyed, the camera stops listening and the shared
// behaviour assets forget this camera.
#pragma once

#include <string>
#include <vector>

#include "camera/CameraManager.h"
#include "engine/scene/component.h"

namespace engine {
class Camera;
class Transform;
}

class SmoothCamera : public engine::Component {
public:
    enum class UpdateType : int { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

    UpdateType updateType = UpdateType::LateUpdate;
    engine::Transform* pivot = nullptr;
    /// Look the target up by tag before the first frame.
    bool autoFindPlayer = true;
    std::string targetTag;
    engine::Transform* target = nullptr;
    /// One behaviour per camera state, in CameraState order.
    std::vector<CameraStateInfo> cameraStates;
    /// The behaviour in force.
    std::shared_ptr<BaseCameraState> cameraState;

    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    /// The handler of OnCameraStateChange: entry s becomes the behaviour in force.
    void OnCameraStateChanged(::CameraState s);
    /// Places the camera on its goal at once: one step of the behaviour in force as
    /// long as any speed needs to reach it (used when the goal jumps: a new board, a
    /// new window size).
    void SnapToGoal();

private:
    void Run(float deltaTime);
    bool subscribed_ = false;
    engine::Camera* ownCamera_ = nullptr;
};
