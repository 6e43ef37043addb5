// The free camera rig on its own: the follow step, the zoom operations and their
// limits, the double-tap toggle and the map view, the one-finger pan with its gain,
// the pinch, and the inputs that must never put a NaN into the rig.
#include <cmath>

#include "camera/CameraFollow.h"
#include "camera/CameraParentController.h"
#include "engine/physics/physics.h"
#include "game_fixture.h"
#include "persistence/SettingsData.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using engine::Vec3;

// A single NaN or infinite component makes the whole vector fail, which a plain comparison against
// expected values would not report as clearly.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Builds a rig with the main camera as its child, the follow script on the camera and the rig as
// its target. The tests call the rig's and the follow script's methods directly, so a result
// depends on the calls made rather than on routed touch events.
class CameraRigTest : public GameTestBase {
protected:
    CameraParentController* rig = nullptr;
    CameraFollow* follow = nullptr;
    engine::Camera* cam = nullptr;

    void SetUp() override {
        GameTestBase::SetUp();
        MakeRuntime();
        // Round numbers keep the expectations readable: 1000 px is one full width, and 200 px is a
        // tenth of the height.
        rt->input().screen = {1000, 2000};
        engine::Object* rigObj = engine::Object::Create("FreeCamera");
        rig = rigObj->AddComponent<CameraParentController>();
        engine::Object* camObj = engine::Object::Create("Main Camera");
        camObj->tag = "MainCamera";
        camObj->transform()->SetParent(rigObj->transform(), false);
        cam = camObj->AddComponent<engine::Camera>();
        follow = camObj->AddComponent<CameraFollow>();
        follow->Target = rigObj->transform();
        follow->Angles = {60, 0, 0};
        // At speed 1 one follow step covers the whole remaining distance, so the camera does not
        // lag behind the rig unless a test lowers it.
        follow->Speed = 1;
        follow->_zoomMinValue = 5;
        follow->_zoomMaxValue = 20;
        // Runs after both limits are set, because the distance is interpolated between them: 5 +
        // 0.5 * (20 - 5) = 12.5.
        follow->Zoom(0.5f);
        Frames(1);  // Start: the rig finds its camera
        // Puts the camera in its place now, so that tests can read its right and forward vectors
        // or project points straight away.
        follow->SetOffsetAndAngleFromEditor();
    }
    /// Move factor `f` at every zoom: both bounds of the save record's gain set to it.
    void Gain(float f) {
        // A new record replaces the old one on every call, so changes a test made to the previous
        // settings do not carry over. With equal bounds the interpolation gives f whatever the
        // zoom. Call this before the pan begins, since the gain is taken at Began.
        GlobalVariables::GameData = std::make_shared<GameData>(0.5f, 0.5f, Vector3DataType{0, 0, 0},
                                                               Vector3DataType{0, 0, 0}, 1.0f, Vector3DataType{0, 0, 0},
                                                               Vector3DataType{0, 0, 0}, 4.0f, 10.0f);
        GlobalVariables::GameData->Settings->CameraMoveMin = f;
        GlobalVariables::GameData->Settings->CameraMoveMax = f;
    }
    void PointerAt(Vec2 p) { rt->input().pointer = p; }
    /// A one-finger pan from `a` to `b` in one step.
    void Pan(Vec2 a, Vec2 b) {
        // MoveWithTouch receives only the phase and reads the position from the runtime's pointer,
        // so the pointer has to be set before each of the two calls.
        PointerAt(a);
        rig->MoveWithTouch(TouchPhase::Began);
        PointerAt(b);
        rig->MoveWithTouch(TouchPhase::Moved);
    }
    Vec3 RigAt() const { return rig->transform()->position(); }
};

TEST_F(CameraRigTest, ZoomOperationsKeepTheirLimits) {
    struct Case {
        const char* what;
        // A member pointer lets one table drive both operations. They differ at the same level:
        // ZoomPinch(0.1) takes 0.1 * 20 = 2 and is raised to the minimum 5, while Zoom(0.1) gives
        // 5 + 0.1 * 15 = 6.5.
        void (CameraFollow::*op)(float);
        float value, distance, level;
        bool mapView;
    } cases[] = {
        {"pinch past the top", &CameraFollow::ZoomPinch, 1.2f, 20, 1, true},
        {"pinch below zero", &CameraFollow::ZoomPinch, -0.3f, 5, 0, false},
        {"pinch scales the maximum, clamped up", &CameraFollow::ZoomPinch, 0.1f, 5, 0.1f, false},
        {"zoom interpolates the limits", &CameraFollow::Zoom, 0.1f, 6.5f, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for every case, so the flag checked below results from this operation and not
        // from the first case, which sets it.
        follow->IsAtTheZoomOutMapView = false;
        (follow->*c.op)(c.value);
        EXPECT_FLOAT_EQ(follow->ZoomOutOffsetCurrent(), c.distance);
        EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, c.level);
        EXPECT_EQ(follow->IsAtTheZoomOutMapView, c.mapView);
    }
    // New limits leave the camera fully out, and the map-view flag alone.
    follow->IsAtTheZoomOutMapView = false;
    follow->SetCameraZoomMaxValue(30);
    follow->SetCameraZoomMinValue(8);
    EXPECT_FLOAT_EQ(follow->ZoomOutOffsetCurrent(), 30);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1);
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
}

TEST_F(CameraRigTest, FollowStepCoversItsSpeedOfTheRemainingDistance) {
    follow->Speed = 0.1f;
    rig->transform()->SetPosition({10, 0, 0});
    // Read after the rig has moved: the camera is the rig's child and is carried along, so an
    // earlier reading would not be where the follow step starts.
    const Vec3 before = follow->transform()->position();
    follow->SetOffsetAndAngle();
    const Vec3 goal = Vec3(10, 0, 0) - cam->forward() * follow->ZoomOutOffsetCurrent();
    EXPECT_NEAR(glm::distance(follow->transform()->position(), before + (goal - before) * 0.1f), 0, 1e-4f);
    // Speed 0 covers none of the distance, so the position must stay bit for bit the same and is
    // compared exactly.
    follow->Speed = 0;
    const Vec3 frozen = follow->transform()->position();
    follow->SetOffsetAndAngle();
    EXPECT_EQ(follow->transform()->position(), frozen);
}

TEST_F(CameraRigTest, DoubleTapTogglesAroundHalfZoomAndLeavesTheMapViewOnTheTappedObject) {
    // Level 0.5 itself counts as zoomed in and toggles outward; the 0.51 below is just past the
    // threshold and toggles inward.
    follow->Zoom(0.5f);
    rig->ZoomFull({0, 0, 0});
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1) << "level 0.5 zooms out";
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView) << "a double tap never enters the map view";
    follow->Zoom(0.51f);
    rig->ZoomFull({0, 0, 0});
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 0) << "level 0.51 zooms in";
    EXPECT_FLOAT_EQ(follow->ZoomOutOffsetCurrent(), 5);

    // A pinch to 1.2 enters the map view; the double tap zooms onto the tapped object.
    engine::Object* box = engine::Object::Create("Tile");
    box->transform()->SetPosition({3, 0, 4});
    box->AddComponent<engine::BoxCollider>()->size = {2, 0.2f, 2};
    follow->ZoomPinch(1.2f);
    // The camera must stand at its map-view distance before the point is projected, or the screen
    // position would belong to the old view.
    follow->SetOffsetAndAngleFromEditor();
    // The point lies on the top face of the box (half of 0.2 is 0.1) but off its centre at (3, 4).
    // The x and z checks can therefore tell the object's position from the hit point.
    const Vec3 s = cam->WorldToScreenPoint({3.3f, 0.1f, 4.2f});
    PointerAt({s.x, s.y});
    const float height = RigAt().y;
    rig->ZoomFull({s.x, s.y, 0});
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 0);
    EXPECT_NEAR(RigAt().x, 3, 1e-4f) << "the object's position, not the hit point";
    EXPECT_NEAR(RigAt().z, 4, 1e-4f);
    EXPECT_FLOAT_EQ(RigAt().y, height);

    // A map-view tap on nothing still zooms in and leaves the map view, the rig stays.
    follow->ZoomOutToMapView();
    // One pixel from the screen corner, where the ray misses the tile.
    PointerAt({1, 1});
    const Vec3 at = RigAt();
    rig->ZoomFull({1, 1, 0});
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
    EXPECT_EQ(RigAt(), at);
}

TEST_F(CameraRigTest, FullWidthDragMovesTheRigItsGainSoTheBoardFollowsTheFinger) {
    Gain(10);
    const Vec3 right = cam->right(), forward = cam->forward();
    const Vec3 start = RigAt();
    // 1000 px over a 1000 px width is one full width, so the rig moves 1 * 10 units. It goes
    // against the right vector, which makes the board appear to move with the finger.
    Pan({0, 500}, {1000, 500});
    EXPECT_FLOAT_EQ(rig->MoveFactor(), 10);
    EXPECT_NEAR(glm::distance(RigAt(), start - 10.0f * right), 0, 1e-4f);
    // The same pixel length downward moves it forward along the flattened forward
    // vector: screen y grows downward, and the board must come down with the finger.
    const Vec3 mid = RigAt();
    // 1000 px is only half the screen's height, yet the full gain applies: vertical movement is
    // measured against the width too.
    Pan({500, 0}, {500, 1000});
    // Left at its own length rather than normalised, so a camera that looks down steeply moves the
    // rig less than 10 units for this drag.
    const Vec3 flat{forward.x, 0, forward.z};
    EXPECT_NEAR(glm::distance(RigAt(), mid + 10.0f * flat), 0, 1e-4f);
    EXPECT_NEAR(glm::distance(RigAt(), mid), 10 * glm::length(flat), 1e-4f);
    EXPECT_FLOAT_EQ(RigAt().y, start.y) << "the rig keeps its height";
}

TEST_F(CameraRigTest, PanGainFollowsTheZoomAtThePanStart) {
    // Only creates the record here; the two bounds are set apart on the next lines.
    Gain(0);
    GlobalVariables::GameData->Settings->CameraMoveMin = 10;
    GlobalVariables::GameData->Settings->CameraMoveMax = 50;
    follow->Zoom(0);  // distance 5 of 20
    rig->MoveWithTouch(TouchPhase::Began);
    // The gain is interpolated by distance over maximum, not by the zoom level: 5 / 20 = 0.25, and
    // 10 + 0.25 * (50 - 10) = 20. Level 0 would have given 10.
    EXPECT_FLOAT_EQ(rig->MoveFactor(), 20);
    rig->ZoomOutFull();
    rig->MoveWithTouch(TouchPhase::Moved);
    EXPECT_FLOAT_EQ(rig->MoveFactor(), 20) << "the gain holds through a drag";
    rig->MoveWithTouch(TouchPhase::Began);
    // A new Began takes the gain afresh: fully out the ratio is 20 / 20 = 1, which gives the upper
    // bound.
    EXPECT_FLOAT_EQ(rig->MoveFactor(), 50);
}

TEST_F(CameraRigTest, SettingsStateStopsThePan) {
    Gain(10);
    rig->OnStateChangeCallback(GameStates::SETTINGS);
    const Vec3 start = RigAt();
    Pan({0, 500}, {1000, 500});
    EXPECT_EQ(RigAt(), start);
    rig->OnStateChangeCallback(GameStates::PLAYING);
    // The same drag as the blocked one, so the movement now shows that the state alone had stopped
    // it.
    Pan({0, 500}, {1000, 500});
    EXPECT_NE(RigAt(), start);
}

TEST_F(CameraRigTest, PinchTogetherZoomsOutAndReachesTheMapView) {
    follow->Zoom(0.5f);
    rig->InputInterpretor({400, 1000}, {600, 1000}, TouchPhase::Began);
    EXPECT_TRUE(follow->IsFirstPinch());
    // Fingers 200 px closer on a 2000 px screen: +0.4 of a level (gain 4).
    rig->InputInterpretor({450, 1000}, {550, 1000}, TouchPhase::Moved);
    // The pinch starts from distance over maximum, 12.5 / 20 = 0.625, not from level 0.5. Each 100
    // px closer adds 100 / 2000 * 4 = 0.2, so the level goes to 0.825 and then 1.025, which is
    // clamped to 1 and enters the map view. From 0.5 it would stop at 0.9.
    rig->InputInterpretor({500, 1000}, {500, 1000}, TouchPhase::Moved);
    EXPECT_FALSE(follow->IsFirstPinch());
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1);
    EXPECT_TRUE(follow->IsAtTheZoomOutMapView);
    // Apart again: back in, out of the map view.
    rig->InputInterpretor({450, 1000}, {550, 1000}, TouchPhase::Began);
    // The fingers spread from 100 to 400 px, so the level drops by 300 / 2000 * 4 = 0.6 from 1 to
    // about 0.4.
    rig->InputInterpretor({300, 1000}, {700, 1000}, TouchPhase::Moved);
    EXPECT_LT(follow->ZoomOutCurrentValue, 1);
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
}

TEST_F(CameraRigTest, BoundsClampThePanOnceSet) {
    Gain(10);
    // The first two values bound x, so the 10 units this pan asks for end at 2.
    rig->SetMoveBoundry(-2, 2, -3, 3);
    Pan({1000, 500}, {0, 500});  // 10 units to the right
    EXPECT_FLOAT_EQ(RigAt().x, 2);
}

TEST_F(CameraRigTest, BadInputNeverPutsANaNIntoTheRig) {
    Gain(10);
    // Each case feeds one bad value into the arithmetic: a zero width and height, a NaN
    // coordinate, or a zero maximum where the gain and the pinch use distance over maximum.
    struct Case {
        const char* what;
        Vec2 screen;
        Vec2 from, to;
        float zoomMax;
    } cases[] = {
        {"zero screen", {0, 0}, {0, 0}, {500, 500}, 20},
        {"NaN finger", {1000, 2000}, {0, 0}, {NAN, 500}, 20},
        {"zero zoom maximum", {1000, 2000}, {0, 0}, {500, 500}, 0},
    };
    // The rig is shared by all the cases and is not reset, so a NaN left behind by one would also
    // show in those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt->input().screen = c.screen;
        follow->SetCameraZoomMaxValue(c.zoomMax);
        // In the last case this leaves the minimum 5 above the maximum 0, so the limits are also
        // tried in reversed order.
        follow->SetCameraZoomMinValue(5);
        Pan(c.from, c.to);
        rig->InputInterpretor(c.from, {100, 100}, TouchPhase::Began);
        rig->InputInterpretor(c.to, {100, 100}, TouchPhase::Moved);
        rig->ZoomOutPartial(0.3f);
        rig->ZoomFull({c.to.x, c.to.y, 0});
        follow->SetOffsetAndAngleFromEditor();
        // Only finiteness is checked, since where the rig ends up for such input is not part of
        // this test.
        EXPECT_TRUE(Finite(RigAt()));
        EXPECT_TRUE(Finite(follow->transform()->position()));
        EXPECT_TRUE(std::isfinite(follow->ZoomOutCurrentValue));
        EXPECT_TRUE(std::isfinite(follow->ZoomOutOffsetCurrent()));
    }
}

}  // namespace
