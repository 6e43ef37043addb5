// MYUtility: static math and motion helpers.
//
// Sections: value helpers (colours, remapping, angles, number abbreviation) ·
// curve sampling (straight lines and Bezier curves) · motion steps (a transform
// turned or spun a little each call, a bar's edge marker placed).
//
// Motion steps read the engine's frame delta (scaled time) themselves. Every
// spherical interpolation clamps its fraction to [0, 1]. Euler angles are degrees
// applied about z, then x, then y; "a followed by b" is the quaternion product a·b.
//
// Two cases have no mathematical answer and get a plain one: a curve of 0 segments
// is its start point alone, and the mean of no colours is transparent black.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Transform;
class RectTransform;
}  // namespace engine

class MYUtility {
public:
    enum class Axis : int { X = 0, Y = 1, Z = 2 };

    /// Thresholds and their suffixes, sorted by threshold: 1000 "K", 1000000 "M",
    /// 1000000000 "B".
    static const std::map<int, std::string> abbrevations;

    // ---- value helpers
    /// Component-wise mean of the colours; transparent black for none.
    static engine::Color CombineColors(const std::vector<engine::Color>& aColors);
    /// OldValue mapped linearly from OldRange (x start, y end) onto NewRange, not
    /// clamped. An empty old range maps everything to NewRange.x.
    static float Remap(float OldValue, engine::Vec2 OldRange, engine::Vec2 NewRange);
    /// r, g, b times 2^HDRIntensity; alpha 1.
    static engine::Color ConvertHDRColor(float HDRIntensity, engine::Color color);
    /// 0..360 folded to (−180, 180].
    static float ConvertAngle(float angle);
    /// number / the largest threshold its magnitude reaches, in the shortest general
    /// float text, plus the suffix ("1.5K", "-2.5M"); below 1000 the number itself ("12.5").
    static std::string AbbreviateNumber(float number);
    /// The shortest general text of a float that reads back as the same value
    /// ("12.5", "1000", "1e+20"; "nan" and "inf" as such).
    static std::string FormatGeneral(float number);

    // ---- curve sampling: smoothPoints + 1 points, t = i / smoothPoints; none when negative
    static std::vector<engine::Vec3> CalculateLinearCurve(engine::Vec3 StartPosition, engine::Vec3 EndPosition,
                                                         int smoothPoints);
    /// The end read from the transform's world position at every point.
    static std::vector<engine::Vec3> CalculateLinearCurve(engine::Vec3 StartPosition,
                                                         const engine::Transform* EndPosition, int smoothPoints);
    /// Quadratic points; control point (0, E.y + bazierCurveHeight, (start.z + E.z) / 2).
    static std::vector<engine::Vec3> CalculateBeziarCurve(engine::Vec3 StartPosition,
                                                         const engine::Transform* EndPosition, int smoothPoints,
                                                         float bazierCurveHeight);
    /// Cubic points; control points (0, E.y + h, start.z) and (0, E.y + h, E.z).
    static std::vector<engine::Vec3> CalculateCubicBeziarCurve(engine::Vec3 StartPosition,
                                                              const engine::Transform* EndPosition,
                                                              int smoothPoints, float bazierCurveHeight);

    // ---- motion steps (one step per call)
    /// Turns trans toward the look rotation along target − position (the `axis`
    /// component removed), by frame delta × speed. A zero direction turns nothing.
    static void LookAt(engine::Transform* trans, engine::Vec3 target, float speed, Axis axis);
    /// Turns trans toward `target` by frame delta × speed.
    static void LookAt(engine::Transform* trans, engine::Quat target, float speed);
    /// As the point form toward the target's position, the look rotation followed by
    /// the Euler `offset`. A zero direction (squared length below 1e-10) turns nothing.
    static void LookAt(engine::Transform* trans, const engine::Transform* target, engine::Vec3 offset, float speed,
                       Axis axis);
    /// Turns trans toward the target's rotation followed by the Euler `offset`, by frame delta × speed.
    static void FollowRotation(engine::Transform* trans, const engine::Transform* target, engine::Vec3 offset,
                               float speed);
    /// The local Euler angle about `axis` becomes (angle + frame delta × speed) mod 360.
    static void ObjectRotator(engine::Transform* trans, float speed, Axis axis);
    /// The local rotation becomes the Euler `offset` with the `axis` component spun:
    /// X, Y: offset component + ((angle + dt·speed) mod 360); Z: (angle + dt·speed) mod 360.
    static void ObjectRotator(engine::Transform* trans, float speed, Axis axis, engine::Vec3 offset);
    /// Places edgeRect at the end of a bar filled by fillAmount: X along the image's
    /// width, Y along its height, endMargin short of it; Z does nothing.
    static void FollowAnchoredPosition(engine::RectTransform* edgeRect, float fillAmount,
                                       const engine::RectTransform* fillAmountImage, float endMargin, Axis axis);

    /// The rotation whose forward (+z) is `direction`, up as near y as it allows.
    static engine::Quat LookRotation(engine::Vec3 direction);

private:
    static engine::Vec3 CalculateLinearCurve(float t, engine::Vec3 start, engine::Vec3 end);
    static engine::Vec3 CalculateBazierCurve(float t, engine::Vec3 start, engine::Vec3 mid, engine::Vec3 end);
    static engine::Vec3 CalculateCubicCurve(float t, engine::Vec3 start, engine::Vec3 mid1, engine::Vec3 mid2,
                                            engine::Vec3 end);
    template <class Point>
    static std::vector<engine::Vec3> Sample(int smoothPoints, Point point);
};
