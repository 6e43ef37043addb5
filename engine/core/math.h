// Math types of the engine: thin names over GLM.
//
// World space is right-handed with y up. Rotations are quaternions; Euler
// angles are in degrees and are applied about z, then x, then y (so a
// rotation (x, y, z) equals Ry * Rx * Rz). Screen space is in pixels with the
// origin at the top-left corner and y growing downward.
#pragma once

#include <climits>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

/// Quaternion from Euler angles in degrees (z first, then x, then y).
Quat QuatFromEuler(const Vec3& eulerDegrees);
/// Euler angles in degrees (each in [0, 360)) of a rotation; inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

/// Identity rotation.
inline Quat QuatIdentity() { return Quat(1, 0, 0, 0); }

/// a + b, held at the int range instead of overflowing (counters and values
/// that outside data can push to the edge).
constexpr int SatAdd(int a, int b) {
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT_MAX : INT_MIN;
    return sum;
}

}  // namespace engine
