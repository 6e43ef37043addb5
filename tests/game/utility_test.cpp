// MYUtility: the value helpers' edge cases, the curves' point lists (also of 0 and
// negative segment counts), and the motion steps against a runtime's frame delta.
#include <cmath>

#include "core/MYUtility.h"
#include "game_fixture.h"

namespace {

using engine::Vec3;
using Axis = MYUtility::Axis;

TEST(MYUtilityValues, EdgeCases) {
    // Angles map into the range above -180 up to and including 180: 180 stays, 180.5 - 360 gives
    // -179.5.
    EXPECT_FLOAT_EQ(MYUtility::ConvertAngle(180), 180);
    EXPECT_FLOAT_EQ(MYUtility::ConvertAngle(180.5f), -179.5f);
    EXPECT_FLOAT_EQ(MYUtility::ConvertAngle(350), -10);
    EXPECT_FLOAT_EQ(MYUtility::Remap(5, {0, 10}, {100, 200}), 150);
    // 20 lies two range lengths from the old start, so the result is 0 + 2 × -1 = -2, beyond the
    // new range.
    EXPECT_FLOAT_EQ(MYUtility::Remap(20, {0, 10}, {0, -1}), -2) << "not clamped";
    // An old range of length zero has no ratio to scale by; the result is the start of the new
    // range.
    EXPECT_FLOAT_EQ(MYUtility::Remap(3, {4, 4}, {7, 9}), 7) << "an empty old range";

    // Intensity 1 doubles the three colour channels, while alpha comes out as 1 whatever was
    // passed in.
    const engine::Color hdr = MYUtility::ConvertHDRColor(1, {0.1f, 0.2f, 0.3f, 0.5f});
    EXPECT_FLOAT_EQ(hdr.r, 0.2f);
    EXPECT_FLOAT_EQ(hdr.g, 0.4f);
    EXPECT_FLOAT_EQ(hdr.b, 0.6f);
    EXPECT_FLOAT_EQ(hdr.a, 1);
    // Alpha is averaged like the other channels: (1 + 0) / 2 = 0.5. An empty list gives all zeros,
    // with no division by the count.
    const engine::Color mean = MYUtility::CombineColors({{1, 0, 0, 1}, {0, 1, 0, 0}});
    EXPECT_EQ(mean, (engine::Color{0.5f, 0.5f, 0, 0.5f}));
    EXPECT_EQ(MYUtility::CombineColors({}), (engine::Color{0, 0, 0, 0}));
}

TEST(MYUtilityValues, AbbreviateNumber) {
    struct Case {
        float n;
        const char* text;
    } cases[] = {{1000, "1K"},     {999.99f, "999.99"}, {1500, "1.5K"}, {2500000, "2.5M"},
                 {-1500, "-1.5K"}, {12.5f, "12.5"},     {999, "999"},   {3e9f, "3B"}};
    // The suffix goes by magnitude, so -1500 shortens like 1500 and keeps its sign. Below 1000 the
    // number stays as it is, decimals included.
    for (const Case& c : cases) EXPECT_EQ(MYUtility::AbbreviateNumber(c.n), c.text) << c.n;
    ASSERT_EQ(MYUtility::abbrevations.size(), 3u);
    EXPECT_EQ(MYUtility::abbrevations.begin()->second, "K");
}

TEST(MYUtilityCurves, PointLists) {
    // A curve of n segments has n + 1 points, both ends included: two segments over a length of 2
    // give x = 0, 1, 2.
    const auto line = MYUtility::CalculateLinearCurve(Vec3(0, 0, 0), Vec3(2, 0, 0), 2);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[0], Vec3(0, 0, 0));
    EXPECT_EQ(line[1], Vec3(1, 0, 0));
    EXPECT_EQ(line[2], Vec3(2, 0, 0));
    // 0 segments: the start point alone; negative: nothing.
    const auto one = MYUtility::CalculateLinearCurve(Vec3(1, 2, 3), Vec3(2, 0, 0), 0);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], Vec3(1, 2, 3));
    EXPECT_TRUE(MYUtility::CalculateLinearCurve(Vec3(0), Vec3(1), -1).empty());
}

// Two transforms in a bare runtime, without the game scene. The runtime is made before the
// objects, and one frame runs so that the motion helpers have a delta to step by.
class MYUtilityMotion : public GameTestBase {
protected:
    engine::Transform* a = nullptr;
    engine::Transform* b = nullptr;
    void SetUp() override {
        GameTestBase::SetUp();
        MakeRuntime();
        a = engine::Object::Create("A")->transform();
        b = engine::Object::Create("B")->transform();
        Frames(1);  // a frame delta of 1/30 s
    }
};

TEST_F(MYUtilityMotion, BezierCurveThroughATransform) {
    b->SetPosition({0, 0, 2});
    const auto q = MYUtility::CalculateBeziarCurve(Vec3(0, 0, 0), b, 2, 2);
    ASSERT_EQ(q.size(), 3u);
    // Worked out: 0.25 × (0, 0, 0) + 0.5 × (0, 2, 1) + 0.25 × (0, 0, 2) = (0, 1, 1).
    EXPECT_NEAR(glm::distance(q[1], Vec3(0, 1, 1)), 0, 1e-6f);  // control (0, 2, 1), t = 0.5
    const auto c = MYUtility::CalculateCubicBeziarCurve(Vec3(0, 0, 0), b, 1, 1);
    ASSERT_EQ(c.size(), 2u);
    // With one segment only the two ends remain, and a Bezier curve meets its ends wherever the
    // control points lie.
    EXPECT_EQ(c[1], Vec3(0, 0, 2));
    const auto moving = MYUtility::CalculateLinearCurve(Vec3(0, 0, 0), b, 4);
    EXPECT_EQ(moving.back(), Vec3(0, 0, 2));
}

TEST_F(MYUtilityMotion, LookAtTurnsTowardTheTargetButNotStraightUp) {
    b->SetPosition({0, 5, 0});
    const engine::Quat before = a->rotation();
    MYUtility::LookAt(a, b, Vec3(0, 0, 0), 10, Axis::Y);
    EXPECT_EQ(a->rotation(), before) << "a target straight above has no horizontal direction";
    b->SetPosition({10, 0, 0});
    // No frame runs between the calls, so all 200 steps use the same delta; the loop is long
    // enough for the turn to finish.
    for (int i = 0; i < 200; ++i) MYUtility::LookAt(a, b, Vec3(0, 0, 0), 30, Axis::Y);
    // Compares where the forward axis points, since two quaternions of opposite sign describe the
    // same rotation.
    EXPECT_NEAR(glm::distance(a->rotation() * Vec3(0, 0, 1), Vec3(1, 0, 0)), 0, 1e-4f);
}

TEST_F(MYUtilityMotion, ObjectRotatorSpinsOneAxisByFrameDeltaTimesSpeed) {
    a->SetLocalEulerAngles({0, 10, 0});
    MYUtility::ObjectRotator(a, 30, Axis::Y);  // 1/30 s × 30 = 1°
    EXPECT_NEAR(a->localEulerAngles().y, 11, 1e-3f);
    // The offset comes on top of the spin: y goes from 11 by 1 for the step and by 5 for the
    // offset, while x, which does not spin, ends on its offset of 20.
    MYUtility::ObjectRotator(a, 30, Axis::Y, Vec3(20, 5, 0));
    EXPECT_NEAR(a->localEulerAngles().x, 20, 1e-3f);
    EXPECT_NEAR(a->localEulerAngles().y, 17, 1e-3f) << "offset 5 + (11 + 1)";
    const engine::Quat q = a->localRotation();
    // 7 is outside the named axes, so the rotation must stay exactly equal, not merely close.
    MYUtility::ObjectRotator(a, 30, static_cast<Axis>(7));
    EXPECT_EQ(a->localRotation(), q) << "an unknown axis does nothing";
}

}  // namespace
