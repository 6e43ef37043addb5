#include "engine/core/math.h"

#include <cmath>

namespace engine {

Quat QuatFromEuler(const Vec3& e) {
    const Vec3 r = glm::radians(e);
    // A turn about z alone (a coin's flip, every frame of every flight): one sine
    // and cosine instead of three. For x and y exactly +0 the general products
    // below reduce to these very values (a -0 sine comes out +0 there too).
    if (!std::signbit(e.x) && e.x == 0 && !std::signbit(e.y) && e.y == 0) {
        const float a = r.z * 0.5f;
        return Quat(std::cos(a), 0.0f, 0.0f, std::sin(a) + 0.0f);
    }
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

static float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 359.9999f) a = 0;
    return a;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // Decompose R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(glm::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
