// BaseCameraState and the eight camera behaviours of the target camera.
//
// A behaviour is a shared asset record (assets/CameraBehaviours/<name>.json, read
// by CameraBehaviourAssets): every camera that uses the same asset shares its
// fields, also the run-time ones (cam, currentFOV, dir, xValue, offsetLerping), and
// a settings panel that edits PosOffset / LookOffset edits the asset itself.
//
// UpdateCamera(target, camera, pivot, deltaTime) moves `camera` (the smooth camera's
// own transform) relative to `target`, and the pivot's local position toward
// posOffset; then UpdateFOV eases the field of view with the engine's frame delta.
// "t" below is clamp(speed × deltaTime, 0, 1): a fraction of the remaining way per
// call, so a step of 0.25 s or more at speed 4 snaps. A behaviour that needs a target
// moves nothing but the pivot and the field of view while the target is missing.
//
// Sections: the base · the follow family · the spinners · the damped orbit.
#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

/// Reads one behaviour asset's fields by name, noting the ones that are missing or
/// of the wrong type (their defaults stay).
class CameraAssetReader {
public:
    explicit CameraAssetReader(const nlohmann::json& doc) : doc_(doc) {}
    void Field(const char* name, float& out);
    void Field(const char* name, bool& out);
    void Field(const char* name, engine::Vec3& out);
    void Field(const char* name, int& out);
    /// Names of the fields that kept their defaults, ", "-separated ("" when none).
    const std::string& bad() const { return bad_; }

private:
    void Bad(const char* name);
    const nlohmann::json& doc_;
    std::string bad_;
};

// ============================================================ the base

class BaseCameraState {
public:
    virtual ~BaseCameraState() = default;

    float deafultFOV = 60;
    bool changeFOV = false;
    float targetFOV = 90;
    /// Easing rates toward targetFOV / deafultFOV, per second.
    float fOVChangeSpeed = 0.25f;
    float defaultFOVChangeSpeed = 1;
    /// Pivot position goal (local).
    engine::Vec3 posOffset{0, 0, 0};
    /// Look rotation offset or absolute look angles, degrees.
    engine::Vec3 lookOffset{0, 0, 0};
    /// The camera whose field of view is eased; found on first use, cleared by the
    /// smooth camera that owns it when it is destroyed.
    engine::Camera* cam = nullptr;
    float currentFOV = 0;

    engine::Vec3 PosOffset() const { return posOffset; }
    void SetPosOffset(engine::Vec3 v) { posOffset = v; }
    engine::Vec3 LookOffset() const { return lookOffset; }
    void SetLookOffset(engine::Vec3 v) { lookOffset = v; }

    /// The class name ("SimpleFollow", …) and the asset it was read from.
    virtual const char* TypeName() const = 0;
    std::string AssetName;

    /// One step of the behaviour (see the header comment).
    virtual void UpdateCamera(engine::Transform* target, engine::Transform* camera, engine::Transform* pivot,
                              float deltaTime) = 0;
    /// Reads the asset's fields; the class's own after the base's.
    virtual void Read(CameraAssetReader& r);

protected:
    /// Eases `camera`'s field of view toward the goal (the engine's frame delta).
    void UpdateFOV(engine::Transform* camera);
    /// The pivot's local position toward posOffset by t.
    void PivotStep(engine::Transform* pivot, float t) const;
};

// ============================================================ the follow family

/// The five followers: pivot and position by t = followSpeed × deltaTime toward
/// posOffset and the member's goal (the target's position unless said otherwise),
/// then the member's own turn.
class FollowBehaviour : public BaseCameraState {
public:
    float followSpeed = 4;
    float lookSpeed = 10;
    void UpdateCamera(engine::Transform* target, engine::Transform* camera, engine::Transform* pivot,
                      float deltaTime) final;
    void Read(CameraAssetReader& r) override;

protected:
    /// Where the camera heads for (the target is alive).
    virtual engine::Vec3 Goal(engine::Transform* target, engine::Transform* camera);
    /// The rotation step; `target` is null while it is missing.
    virtual void Turn(engine::Transform* target, engine::Transform* camera, float deltaTime) = 0;
};

/// The reference member: turns toward the absolute Euler lookOffset by lookSpeed × deltaTime.
class SimpleFollow : public FollowBehaviour {
public:
    const char* TypeName() const override { return "SimpleFollow"; }

protected:
    void Turn(engine::Transform* target, engine::Transform* camera, float deltaTime) override;
};

/// Looks at the target (height difference removed), turned by lookOffset.
class FollowCamera : public FollowBehaviour {
public:
    const char* TypeName() const override { return "FollowCamera"; }

protected:
    void Turn(engine::Transform* target, engine::Transform* camera, float deltaTime) override;
};

/// Stops one unit short of the target along the line of sight; takes the target's
/// rotation turned by lookOffset.
class FollowCameraPro : public FollowBehaviour {
public:
    /// Last unit direction to the target (zero when the camera sits on it).
    engine::Vec3 dir{0, 0, 0};
    const char* TypeName() const override { return "FollowCameraPro"; }

protected:
    engine::Vec3 Goal(engine::Transform* target, engine::Transform* camera) override;
    void Turn(engine::Transform* target, engine::Transform* camera, float deltaTime) override;
};

/// Axes whose bits are set follow the target; the rest keep the camera's.
enum class AxisMask : int { X = 1, Y = 2, Z = 4 };

/// Follows the target only along the axes of `_axis`; turns as SimpleFollow.
class FollowCameraProAxis : public SimpleFollow {
public:
    int _axis = 0;  // AxisMask bits
    const char* TypeName() const override { return "FollowCameraProAxis"; }
    void Read(CameraAssetReader& r) override;

protected:
    engine::Vec3 Goal(engine::Transform* target, engine::Transform* camera) override;
};

/// Turns toward the target's world rotation by lookSpeed × deltaTime.
class FollowCameraRotation : public FollowBehaviour {
public:
    const char* TypeName() const override { return "FollowCameraRotation"; }

protected:
    void Turn(engine::Transform* target, engine::Transform* camera, float deltaTime) override;
};

// ============================================================ the spinners

/// Shared by the two spinners: the x angle eases toward rotateOffset.x, the y angle
/// spins at rotateSpeed (plus rotateOffset.y every step).
struct CameraSpin {
    float rotateSpeed = 1;
    float angleLerpSpeed = 10;
    engine::Vec3 rotateOffset{0, 0, 0};
    engine::Vec3 offsetLerping{0, 0, 0};
    float xValue = 0;
    void Step(engine::Transform* camera, float deltaTime);
    void Read(CameraAssetReader& r);
};

class FollowRotatorCamera : public BaseCameraState, public CameraSpin {
public:
    float followSpeed = 4;
    const char* TypeName() const override { return "FollowRotatorCamera"; }
    void UpdateCamera(engine::Transform* target, engine::Transform* camera, engine::Transform* pivot,
                      float deltaTime) override;
    void Read(CameraAssetReader& r) override;
};

/// Spins in place: no pivot, no position step.
class RotatorCamera : public BaseCameraState, public CameraSpin {
public:
    const char* TypeName() const override { return "RotatorCamera"; }
    void UpdateCamera(engine::Transform* target, engine::Transform* camera, engine::Transform* pivot,
                      float deltaTime) override;
    void Read(CameraAssetReader& r) override;
};

// ============================================================ the damped orbit

/// A damped orbit `distance` behind the target and `height` above it, looking at it;
/// the engine's frame delta throughout; nothing at all without a target; the field
/// of view is left alone.
class SmoothCameraRotate : public BaseCameraState {
public:
    float distance = 10;
    float height = 5;
    float heightDamping = 2;
    float rotationDamping = 3;
    const char* TypeName() const override { return "SmoothCameraRotate"; }
    void UpdateCamera(engine::Transform* target, engine::Transform* camera, engine::Transform* pivot,
                      float deltaTime) override;
    void Read(CameraAssetReader& r) override;
};
