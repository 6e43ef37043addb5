/*
 * Static helpers for colours, numbers, sampled curves and per-frame motion. The functions that
 * return a list of points hand their formula to Sample, which picks the values of t. The turning
 * functions work out a goal rotation and move part of the way there, scaled by deltaTime, so they
 * have to be called every frame to arrive. A null transform or an unknown axis ends a call without
 * effect, or with an empty list.
 */
#include "core/MYUtility.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/loop/time.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui.h"
#include "engine/core/float_text.h"

using engine::Quat;
using engine::Vec3;

// The map sorts by key, and AbbreviateNumber relies on that to try the largest unit first. Keys
// are int, so a unit of 10^12 would not fit.
const std::map<int, std::string> MYUtility::abbrevations = {{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};

namespace {
// Keeps a slerp from overshooting its goal on a long frame; NaN or infinity becomes 0, which means
// no turn.
float Fraction(float f) { return std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f; }
Quat Slerp(Quat from, Quat to, float t) { return glm::normalize(glm::slerp(from, to, Fraction(t))); }
int Index(MYUtility::Axis a) { return static_cast<int>(a); }
// Guards the subscripts made from an axis, since a Vec3 has only components 0 to 2.
bool Known(MYUtility::Axis a) { return Index(a) >= 0 && Index(a) <= 2; }
}  // namespace

// ============================================================ value helpers

engine::Color MYUtility::CombineColors(const std::vector<engine::Color>& aColors) {
    // No colours give transparent black, which avoids a division by zero.
    if (aColors.empty()) return {0, 0, 0, 0};
    engine::Color sum{0, 0, 0, 0};
    for (const auto& c : aColors) sum.r += c.r, sum.g += c.g, sum.b += c.b, sum.a += c.a;
    const float n = static_cast<float>(aColors.size());
    return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

float MYUtility::Remap(float OldValue, engine::Vec2 OldRange, engine::Vec2 NewRange) {
    const float span = OldRange.y - OldRange.x;
    // An empty old range has no slope, so the lower new bound is returned. Otherwise 5 from 0..10
    // to 100..200 gives 100 + 5 * 100 / 10 = 150. Nothing is clamped: 15 gives 250.
    if (span == 0) return NewRange.x;
    return NewRange.x + (OldValue - OldRange.x) * (NewRange.y - NewRange.x) / span;
}

engine::Color MYUtility::ConvertHDRColor(float HDRIntensity, engine::Color color) {
    // Each intensity step doubles the colour: intensity 2 multiplies by 4, so 0.5 becomes 2. The
    // input alpha is dropped and 1 returned.
    const float f = std::pow(2.0f, HDRIntensity);
    return {f * color.r, f * color.g, f * color.b, 1};
}

// Maps 0..360 to a signed angle: 270 becomes -90, while 180 stays. Only one turn is subtracted, so
// larger inputs are not fully reduced.
float MYUtility::ConvertAngle(float angle) { return angle > 180 ? angle - 360 : angle; }

std::string MYUtility::FormatGeneral(float number) {
    return engine::ShortestFloatText(number);
}

std::string MYUtility::AbbreviateNumber(float number) {
    // Going from the largest unit down makes 2500000 come out as 2.5 with "M" rather than 2500
    // with "K". The size test ignores the sign, so negative numbers are shortened too.
    for (auto it = abbrevations.rbegin(); it != abbrevations.rend(); ++it)
        if (std::fabs(number) >= static_cast<float>(it->first))
            return FormatGeneral(number / static_cast<float>(it->first)) + it->second;
    return FormatGeneral(number);
}

// ============================================================ curve sampling

Vec3 MYUtility::CalculateLinearCurve(float t, Vec3 start, Vec3 end) { return start + (end - start) * t; }

// The weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so the curve is pulled towards
// mid without reaching it: heights 0, 4, 0 give 2.
Vec3 MYUtility::CalculateBazierCurve(float t, Vec3 start, Vec3 mid, Vec3 end) {
    const float u = 1 - t;
    return u * u * start + 2 * u * t * mid + t * t * end;
}

// At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so the two control points dominate the middle.
Vec3 MYUtility::CalculateCubicCurve(float t, Vec3 start, Vec3 mid1, Vec3 mid2, Vec3 end) {
    const float u = 1 - t;
    return u * u * u * start + 3 * u * u * t * mid1 + 3 * u * t * t * mid2 + t * t * t * end;
}

// smoothPoints counts segments, so the result has one point more and includes both ends: 4 gives t
// = 0, 0.25, 0.5, 0.75 and 1. A negative count gives an empty list.
template <class Point>
std::vector<Vec3> MYUtility::Sample(int smoothPoints, Point point) {
    std::vector<Vec3> out;
    if (smoothPoints < 0) return out;
    out.reserve(static_cast<size_t>(smoothPoints) + 1);
    // 0 segments: the start point alone (t = 0 instead of 0 / 0).
    for (int i = 0; i <= smoothPoints; ++i)
        out.push_back(point(smoothPoints == 0 ? 0.0f : static_cast<float>(i) / static_cast<float>(smoothPoints)));
    return out;
}

std::vector<Vec3> MYUtility::CalculateLinearCurve(Vec3 StartPosition, Vec3 EndPosition, int smoothPoints) {
    return Sample(smoothPoints, [&](float t) { return CalculateLinearCurve(t, StartPosition, EndPosition); });
}

std::vector<Vec3> MYUtility::CalculateLinearCurve(Vec3 StartPosition, const engine::Transform* EndPosition,
                                                  int smoothPoints) {
    if (!EndPosition) return {};
    return Sample(smoothPoints,
                  [&](float t) { return CalculateLinearCurve(t, StartPosition, EndPosition->position()); });
}

std::vector<Vec3> MYUtility::CalculateBeziarCurve(Vec3 StartPosition, const engine::Transform* EndPosition,
                                                  int smoothPoints, float bazierCurveHeight) {
    if (!EndPosition) return {};
    const Vec3 e = EndPosition->position();
    // The control point lies at x 0, halfway in z, and its height is measured from the end point:
    // with e.y 1 and height 3 it is at y 4, whatever the start height.
    const Vec3 mid{0, e.y + bazierCurveHeight, (StartPosition.z + e.z) / 2};
    return Sample(smoothPoints, [&](float t) { return CalculateBazierCurve(t, StartPosition, mid, e); });
}

std::vector<Vec3> MYUtility::CalculateCubicBeziarCurve(Vec3 StartPosition, const engine::Transform* EndPosition,
                                                       int smoothPoints, float bazierCurveHeight) {
    if (!EndPosition) return {};
    const Vec3 e = EndPosition->position();
    // One control point shares the start's z and the other the end's, so the curve moves little in
    // z near both ends.
    const Vec3 m1{0, e.y + bazierCurveHeight, StartPosition.z};
    const Vec3 m2{0, e.y + bazierCurveHeight, e.z};
    return Sample(smoothPoints, [&](float t) { return CalculateCubicCurve(t, StartPosition, m1, m2, e); });
}

// ============================================================ motion steps

Quat MYUtility::LookRotation(Vec3 direction) {
    const float len = glm::length(direction);
    // Written as a negation so that a NaN length is caught as well; without a usable direction the
    // result is no rotation.
    if (!(len > 0) || !std::isfinite(len)) return engine::QuatIdentity();
    const Vec3 f = direction / len;
    // Straight up or down: no "up" to keep, the shortest turn from +z serves.
    if (glm::length(glm::cross(Vec3(0, 1, 0), f)) < 1e-6f) return glm::rotation(Vec3(0, 0, 1), f);
    // Left-handed, so +z is the forward axis here just as in the vertical case above.
    return glm::quatLookAtLH(f, Vec3(0, 1, 0));
}

void MYUtility::LookAt(engine::Transform* trans, Vec3 target, float speed, Axis axis) {
    if (!trans || !Known(axis)) return;
    Vec3 d = target - trans->position();
    // Removes the chosen component: with Axis::Y the height difference goes, so the object turns
    // without tilting up or down.
    d[Index(axis)] = 0;
    // Nearly on the target there is no direction left, and LookRotation's identity would swing the
    // object away.
    if (glm::dot(d, d) < 1e-10f) return;
    // Covers a share of the remaining angle: 0.02 s at speed 5 is a tenth, so the turn slows as it
    // nears the goal. At a product of 1 or more it snaps.
    trans->SetRotation(Slerp(trans->rotation(), LookRotation(d), engine::Time::deltaTime() * speed));
}

void MYUtility::LookAt(engine::Transform* trans, Quat target, float speed) {
    if (!trans) return;
    trans->SetRotation(Slerp(trans->rotation(), target, engine::Time::deltaTime() * speed));
}

void MYUtility::LookAt(engine::Transform* trans, const engine::Transform* target, Vec3 offset, float speed,
                       Axis axis) {
    if (!trans || !target || !Known(axis)) return;
    Vec3 d = target->position() - trans->position();
    d[Index(axis)] = 0;
    if (glm::dot(d, d) < 1e-10f) return;
    // Multiplied on the right, the offset turns about the axes of the look rotation, not those of
    // the world.
    const Quat goal = LookRotation(d) * engine::QuatFromEuler(offset);
    trans->SetRotation(Slerp(trans->rotation(), goal, engine::Time::deltaTime() * speed));
}

void MYUtility::FollowRotation(engine::Transform* trans, const engine::Transform* target, Vec3 offset, float speed) {
    if (!trans || !target) return;
    const Quat goal = target->rotation() * engine::QuatFromEuler(offset);
    trans->SetRotation(Slerp(trans->rotation(), goal, engine::Time::deltaTime() * speed));
}

void MYUtility::ObjectRotator(engine::Transform* trans, float speed, Axis axis) {
    if (!trans || !Known(axis)) return;
    Vec3 e = trans->localEulerAngles();
    // fmod keeps the angle from growing without limit: 350 + 20 becomes 10. It keeps the sign, so
    // a negative speed may leave a negative angle.
    e[Index(axis)] = std::fmod(e[Index(axis)] + engine::Time::deltaTime() * speed, 360.0f);
    trans->SetLocalEulerAngles(e);
}

void MYUtility::ObjectRotator(engine::Transform* trans, float speed, Axis axis, Vec3 offset) {
    if (!trans || !Known(axis)) return;
    const int i = Index(axis);
    const float spun = std::fmod(trans->localEulerAngles()[i] + engine::Time::deltaTime() * speed, 360.0f);
    // The other two angles are set from offset on each call, while the overload above keeps them.
    Vec3 e = offset;
    e[i] = axis == Axis::Z ? spun : offset[i] + spun;
    trans->SetLocalEulerAngles(e);
}

void MYUtility::FollowAnchoredPosition(engine::RectTransform* edgeRect, float fillAmount,
                                       const engine::RectTransform* fillAmountImage, float endMargin, Axis axis) {
    if (!edgeRect || !fillAmountImage) return;
    const engine::RectTransform::Rect r = fillAmountImage->rect();
    // Only the chosen coordinate follows the fill: width 200, fillAmount 0.25 and margin 10 give x
    // = 40. The other is kept and z becomes 0; Axis::Z moves nothing.
    const Vec3 p = edgeRect->transform()->localPosition();
    if (axis == Axis::X)
        edgeRect->transform()->SetLocalPosition({r.w * fillAmount - endMargin, p.y, 0});
    else if (axis == Axis::Y)
        edgeRect->transform()->SetLocalPosition({p.x, r.h * fillAmount - endMargin, 0});
}
