/*
 * Moves, turns and zooms a camera transform one step at a time, by one of several interchangeable
 * behaviours. Settings are first read from a JSON record through CameraAssetReader, which collects
 * the names of fields it can't use. Each UpdateCamera call then starts from the camera's current
 * pose, takes its step and eases the field of view, except in the damped orbit, which leaves the
 * zoom alone. The follow family shares one UpdateCamera and varies Goal, Turn and the fields read,
 * while the spinners share CameraSpin::Step.
 */
#include "camera/BaseCameraState.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/MYUtility.h"
#include "engine/loop/time.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

using engine::Transform;
using engine::Vec3;

namespace {
// Speed 4 with dt 0.1 gives 0.4; dt 0.5 gives 2, clamped to 1, so a long frame lands on the goal
// instead of passing it. A NaN or infinite product gives 0, which means no step.
float Fraction(float speed, float dt) {
    const float t = speed * dt;
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}
bool Alive(const Transform* t) { return t && !t->gameObject()->IsDestroyed(); }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
void MoveToward(Transform* camera, Vec3 goal, float t) {
    const Vec3 c = camera->position();
    const Vec3 next = c + (goal - c) * t;
    // A NaN written here would stay, since the next step starts from the stored position.
    if (Finite(next)) camera->SetPosition(next);
}
void TurnToward(Transform* camera, engine::Quat goal, float t) {
    const engine::Quat now = camera->rotation();
    // Within a hair of the goal (0.05 degrees), the goal itself: slerp and normalize
    // can step between two neighbouring floats for ever, and a board left alone
    // then never stands still (every frame drawn afresh).
    if (std::fabs(glm::dot(now, goal)) > 1 - 1e-7f) {
        // Writes only on a real difference, so a camera already at its goal isn't touched again.
        if (now != goal) camera->SetRotation(goal);
        return;
    }
    camera->SetRotation(glm::normalize(glm::slerp(now, goal, t)));
}
}  // namespace

// ============================================================ asset fields

void CameraAssetReader::Bad(const char* name) { bad_ += (bad_.empty() ? "" : ", ") + std::string(name); }

void CameraAssetReader::Field(const char* name, float& out) {
    const auto it = doc_.find(name);
    if (it != doc_.end() && it->is_number() && std::isfinite(it->get<float>()))
        out = it->get<float>();
    else
        Bad(name);
}

// Stricter than the float overload: 2.0 in the record is a floating-point number and is refused
// here.
void CameraAssetReader::Field(const char* name, int& out) {
    const auto it = doc_.find(name);
    if (it != doc_.end() && it->is_number_integer())
        out = it->get<int>();
    else
        Bad(name);
}

void CameraAssetReader::Field(const char* name, bool& out) {
    const auto it = doc_.find(name);
    if (it != doc_.end() && it->is_boolean())
        out = it->get<bool>();
    else
        Bad(name);
}

void CameraAssetReader::Field(const char* name, Vec3& out) {
    const auto it = doc_.find(name);
    // All or nothing: the size and all three numbers are checked before `out` is written, so [1,
    // 2] leaves the default whole.
    const bool ok = it != doc_.end() && it->is_array() && it->size() == 3 &&
                    std::all_of(it->begin(), it->end(), [](const nlohmann::json& v) {
                        return v.is_number() && std::isfinite(v.get<float>());
                    });
    if (ok)
        out = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else
        Bad(name);
}

// ============================================================ the base

void BaseCameraState::Read(CameraAssetReader& r) {
    // The keys must match the record letter for letter, including the spelling "deafultFOV".
    r.Field("deafultFOV", deafultFOV);
    r.Field("changeFOV", changeFOV);
    r.Field("targetFOV", targetFOV);
    r.Field("fOVChangeSpeed", fOVChangeSpeed);
    r.Field("defaultFOVChangeSpeed", defaultFOVChangeSpeed);
    r.Field("posOffset", posOffset);
    r.Field("lookOffset", lookOffset);
}

void BaseCameraState::UpdateFOV(Transform* camera) {
    // Searched for only while `cam` is null; later calls keep using the one found, so it must be
    // cleared before that camera goes away.
    if (!cam && Alive(camera)) cam = camera->gameObject()->GetComponentInChildren<engine::Camera>();
    if (!cam) return;
    currentFOV = cam->fieldOfView;
    const float goal = changeFOV ? targetFOV : deafultFOV;
    const float rate = changeFOV ? fOVChangeSpeed : defaultFOVChangeSpeed;
    // From 60 toward 90 at rate 0.25 and a frame of 0.1 s, the fraction is 0.025 and the result
    // 60.75.
    currentFOV += (goal - currentFOV) * Fraction(rate, engine::Time::deltaTime());
    cam->fieldOfView = currentFOV;
}

void BaseCameraState::PivotStep(Transform* pivot, float t) const {
    if (!Alive(pivot)) return;
    const Vec3 p = pivot->localPosition();
    pivot->SetLocalPosition(p + (posOffset - p) * t);
}

// ============================================================ the follow family

void FollowBehaviour::Read(CameraAssetReader& r) {
    BaseCameraState::Read(r);
    r.Field("followSpeed", followSpeed);
    r.Field("lookSpeed", lookSpeed);
}

void FollowBehaviour::UpdateCamera(Transform* target, Transform* camera, Transform* pivot, float deltaTime) {
    // Without a live camera nothing happens, not even the pivot step. The order below matters:
    // Turn runs after the move, so a look direction is taken from the new position.
    if (!Alive(camera)) return;
    const float t = Fraction(followSpeed, deltaTime);
    PivotStep(pivot, t);
    if (Alive(target)) MoveToward(camera, Goal(target, camera), t);
    // SimpleFollow ignores the target and keeps turning when it is null; the other Turn overrides
    // skip their step.
    Turn(Alive(target) ? target : nullptr, camera, deltaTime);
    UpdateFOV(camera);
}

Vec3 FollowBehaviour::Goal(Transform* target, Transform* /*camera*/) { return target->position(); }

void SimpleFollow::Turn(Transform* /*target*/, Transform* camera, float deltaTime) {
    TurnToward(camera, engine::QuatFromEuler(lookOffset), Fraction(lookSpeed, deltaTime));
}

void FollowCamera::Turn(Transform* target, Transform* camera, float /*deltaTime*/) {
    // `lookSpeed` is handed over as it is, not as a Fraction of the frame time, unlike in
    // SimpleFollow.
    if (target) MYUtility::LookAt(camera, target, lookOffset, lookSpeed, MYUtility::Axis::Y);
}

Vec3 FollowCameraPro::Goal(Transform* target, Transform* camera) {
    const Vec3 d = target->position() - camera->position();
    const float len = glm::length(d);
    // The length guard avoids dividing by zero; with a zero `dir` the goal is the target's own
    // position.
    dir = len > 1e-5f ? d / len : Vec3(0, 0, 0);
    // With the target at x = 10, a camera at 0 heads for 9, and one at 9.5 backs off to 9 as well.
    return target->position() - dir;
}

void FollowCameraPro::Turn(Transform* target, Transform* camera, float /*deltaTime*/) {
    if (target) MYUtility::FollowRotation(camera, target, lookOffset, lookSpeed);
}

void FollowCameraProAxis::Read(CameraAssetReader& r) {
    FollowBehaviour::Read(r);
    r.Field("_axis", _axis);
}

Vec3 FollowCameraProAxis::Goal(Transform* target, Transform* camera) {
    // Starting from the camera's own position leaves unselected axes with no distance to cover.
    // Mask 5 follows x and z and keeps y; mask 0 moves nothing.
    Vec3 goal = camera->position();
    const Vec3 p = target->position();
    if (_axis & static_cast<int>(AxisMask::X)) goal.x = p.x;
    if (_axis & static_cast<int>(AxisMask::Y)) goal.y = p.y;
    if (_axis & static_cast<int>(AxisMask::Z)) goal.z = p.z;
    return goal;
}

void FollowCameraRotation::Turn(Transform* target, Transform* camera, float deltaTime) {
    if (target) TurnToward(camera, target->rotation(), Fraction(lookSpeed, deltaTime));
}

// ============================================================ the spinners

void CameraSpin::Read(CameraAssetReader& r) {
    // Reads only the spin fields; both spinners call BaseCameraState::Read themselves first.
    r.Field("rotateSpeed", rotateSpeed);
    r.Field("angleLerpSpeed", angleLerpSpeed);
    r.Field("rotateOffset", rotateOffset);
}

void CameraSpin::Step(Transform* camera, float deltaTime) {
    const float e = camera->localEulerAngles().x;
    // The angle is read back from the camera each step. From 0 toward 30 at speed 10 and 0.02 s,
    // the fraction is 0.2 and `xValue` becomes 6.
    xValue = e + (rotateOffset.x - e) * Fraction(angleLerpSpeed, deltaTime);
    offsetLerping = {xValue, rotateOffset.y, rotateOffset.z};
    MYUtility::ObjectRotator(camera, rotateSpeed, MYUtility::Axis::Y, offsetLerping);
}

void FollowRotatorCamera::Read(CameraAssetReader& r) {
    BaseCameraState::Read(r);
    r.Field("followSpeed", followSpeed);
    CameraSpin::Read(r);
}

void FollowRotatorCamera::UpdateCamera(Transform* target, Transform* camera, Transform* pivot, float deltaTime) {
    if (!Alive(camera)) return;
    const float t = Fraction(followSpeed, deltaTime);
    PivotStep(pivot, t);
    if (Alive(target)) MoveToward(camera, target->position(), t);
    // Spins even when the target is missing; only the position step depends on it.
    Step(camera, deltaTime);
    UpdateFOV(camera);
}

void RotatorCamera::Read(CameraAssetReader& r) {
    BaseCameraState::Read(r);
    CameraSpin::Read(r);
}

void RotatorCamera::UpdateCamera(Transform* /*target*/, Transform* camera, Transform* /*pivot*/, float deltaTime) {
    if (!Alive(camera)) return;
    Step(camera, deltaTime);
    UpdateFOV(camera);
}

// ============================================================ the damped orbit

void SmoothCameraRotate::Read(CameraAssetReader& r) {
    BaseCameraState::Read(r);
    r.Field("distance", distance);
    r.Field("height", height);
    r.Field("heightDamping", heightDamping);
    r.Field("rotationDamping", rotationDamping);
}

void SmoothCameraRotate::UpdateCamera(Transform* target, Transform* camera, Transform* /*pivot*/, float /*deltaTime*/) {
    // Needs both transforms, unlike the follow family, where a missing target still lets the pivot
    // and zoom move.
    if (!Alive(target) || !Alive(camera)) return;
    const float dt = engine::Time::deltaTime();
    const float wantedAngle = target->eulerAngles().y;
    const float wantedHeight = target->position().y + height;
    const float current = camera->eulerAngles().y;
    // The difference wrapped into (−180, 180]: the shorter way round.
    float diff = std::fmod(wantedAngle - current, 360.0f);
    // fmod keeps the sign and stays within 360 either way, so one correction is enough. From 350
    // to 10 the raw difference is -340, which becomes 20.
    if (diff > 180) diff -= 360;
    if (diff <= -180) diff += 360;
    const float angle = current + diff * Fraction(rotationDamping, dt);
    const float y = camera->position().y;
    // Height is damped apart from the angle, starting from the camera's present y.
    const float h = y + (wantedHeight - y) * Fraction(heightDamping, dt);
    // Steps back from the target along the damped heading: at angle 0 and distance 10, the camera
    // sits 10 below the target's z. The y from this line is replaced by `h`.
    Vec3 p = target->position() - distance * (engine::QuatFromEuler({0, angle, 0}) * Vec3(0, 0, 1));
    p.y = h;
    // Leaves before either write, so position and rotation change together or not at all.
    if (!Finite(p)) return;
    camera->SetPosition(p);
    // Aims from the new position `p`, not the old one, so the target stays centred while the orbit
    // is still catching up.
    camera->SetRotation(MYUtility::LookRotation(target->position() - p));
}
