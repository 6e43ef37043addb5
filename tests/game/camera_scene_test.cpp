// The camera set-ups in the game scene, as a player and a tester meet them: the free
// camera (panned by one finger, pinched by two, double tapped, wheeled) routed by the
// touch input and the camera manager; the target camera switching its behaviour by
// game state; tap to start and the double tap; the behaviour assets' and the inputs'
// bad cases.
#include <cmath>
#include <fstream>
#include <functional>
#include <string>

#include "board/GridCell.h"
#include "board/GridManager.h"
#include "camera/BaseCameraState.h"
#include "camera/CameraBehaviourAssets.h"
#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "camera/CameraParentController.h"
#include "camera/SmoothCamera.h"
#include "core/MYUtility.h"
#include "core/GameStateManager.h"
#include "core/InputManager.h"
#include "game_fixture.h"
#include "scenes/CameraScene.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using Types = CameraManager::CameraTypes;

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CameraSceneTest : public GameTestBase {
protected:
    CameraParentController* rig = nullptr;
    CameraFollow* follow = nullptr;

    void Launch(Types type) {
        camera::SetCameraTypeOverride(type);
        StartGame();
        Frames(2);
        Seconds(3);  // the coins land, the board input opens
        rig = CameraManager::Instance->_freeCameraScript;
        follow = rig ? rig->_cameraFollow : nullptr;
    }
    void Enter(GameStates s) {
        GameStateManager::Instance->ChangeState(s);
        Frames(1);
    }
    void Play() {
        Enter(GameStates::PLAYING);
        Seconds(1);
    }
    Vec3 RigAt() const { return rig->transform()->position(); }
    engine::Camera* Cam() const { return engine::Camera::main(); }
    /// A point on the board between the goal bar and the buttons that is no UI.
    Vec2 Free() const { return {rt->input().screen.x * 0.5f, rt->input().screen.y * 0.55f}; }
    void Finger(int id, const char* what, Vec2 p) {
        auto& in = rt->input();
        const bool ok = what[0] == 'd' ? in.FeedTouchDown(id, p) : what[0] == 'm' ? in.FeedTouchMove(id, p)
                                                                                  : in.FeedTouchUp(id, p);
        ASSERT_TRUE(ok) << "finger " << id << " " << what;
        Frames(1);
    }
    void Tap(Vec2 p) {
        Press(p);
        Release();
    }
};

// ---------------------------------------------------------------- free camera

TEST_F(CameraSceneTest, FreeCameraDragMovesTheRigItsMoveFactorAgainstTheRightVector) {
    Launch(Types::FREE_CAMERA);
    ASSERT_NE(rig, nullptr);
    Play();
    // A tenth of the width: the full width's move factor (30 units) would leave the
    // bounds below, which then hold the rig.
    const float w = rt->input().screen.x, y = Free().y;
    const Vec3 right = Cam()->right();
    const Vec3 start = RigAt();
    Press({0.45f * w, y});
    MoveTo({0.55f * w, y});
    Release();
    EXPECT_NEAR(glm::distance(RigAt(), start - 0.1f * rig->MoveFactor() * right), 0, 1e-3f);
    EXPECT_GT(rig->MoveFactor(), 10.0f) << "the record's gain at the zoom of the pan start";
}

// The board is under the finger: it follows a drag sideways and up or down alike.
TEST_F(CameraSceneTest, FreeCameraBoardFollowsTheFingerBothWays) {
    Launch(Types::FREE_CAMERA);
    Play();
    const Vec2 screen = rt->input().screen;
    auto boardCentre = [&] { return CellPoint(GridManager::Instance->AllGridCells[GridManager::Instance->AllGridCells.size() / 2]); };
    const struct {
        const char* name;
        Vec2 move;
    } drags[] = {{"right", {0.08f, 0}}, {"left", {-0.08f, 0}}, {"down", {0, 0.05f}}, {"up", {0, -0.05f}}};
    for (const auto& d : drags) {
        const Vec2 before = boardCentre();
        const Vec2 from{0.5f * screen.x, 0.5f * screen.y};
        Press(from);
        DragTo(from + d.move * screen, 4);
        Release();
        Frames(10);  // the camera follows the rig; the next press is no double tap
        const Vec2 moved = boardCentre() - before;
        const Vec2 finger = d.move * screen;
        EXPECT_GT(glm::dot(moved, finger), 0.5f * glm::dot(finger, finger)) << d.name << ": the board moved " << moved.x << ", " << moved.y;
    }
}

// However far a finger drags, at least half of the board stays on screen: at the start
// zoom, fully zoomed in and in the map view.
TEST_F(CameraSceneTest, FreeCameraBoundsKeepHalfTheBoardOnScreenInEveryView) {
    Launch(Types::FREE_CAMERA);
    Play();
    Vec2 screen = rt->input().screen;
    auto shareShown = [&] {
        // The board's rectangle sampled on a grid, through the real camera.
        Vec3 lo{1e9f, 0, 1e9f}, hi{-1e9f, 0, -1e9f};
        for (GridCell* c : GridManager::Instance->AllGridCells) {
            lo = glm::min(lo, c->transform()->position());
            hi = glm::max(hi, c->transform()->position());
        }
        lo -= Vec3(0.5f, 0, 0.5f), hi += Vec3(0.5f, 0, 0.5f);
        int seen = 0, n = 0;
        for (int i = 0; i < 20; ++i)
            for (int j = 0; j < 20; ++j, ++n) {
                const Vec3 w{lo.x + (hi.x - lo.x) * (i + 0.5f) / 20, 0, lo.z + (hi.z - lo.z) * (j + 0.5f) / 20};
                const Vec3 s = Cam()->WorldToScreenPoint(w);
                seen += s.z > 0 && s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y;
            }
        return static_cast<float>(seen) / n;
    };
    const struct {
        const char* name;
        std::function<void()> enter;
    } views[] = {{"start zoom", [&] { follow->Zoom(0.5f), follow->IsAtTheZoomOutMapView = false; }},
                 {"zoomed in", [&] { rig->ZoomInFull(), follow->IsAtTheZoomOutMapView = false; }},
                 {"map view", [&] { rig->ZoomOutToMapView(); }}};
    for (Vec2 size : {Vec2{1080, 1920}, Vec2{1920, 1080}}) {  // a phone upright, a desktop window
        rt->input().screen = screen = size;
        Frames(2);
        for (const auto& v : views) {
            v.enter();
            for (Vec2 dir : {Vec2{1, 0}, Vec2{-1, 0}, Vec2{0, 1}, Vec2{0, -1}, Vec2{1, 1}}) {
                for (int k = 0; k < 3; ++k) {  // three long drags the same way
                    const Vec2 from = 0.5f * screen - 0.4f * dir * screen;
                    Press(from);
                    DragTo(from + 0.8f * dir * screen, 4);
                    Release();
                    Frames(10);  // no double tap
                }
                Frames(2);
                EXPECT_GE(shareShown(), 0.45f) << size.x << "x" << size.y << ", " << v.name << ", dragged " << dir.x
                                               << ", " << dir.y;
            }
            EXPECT_EQ(v.name == std::string("map view"), follow->IsAtTheZoomOutMapView) << v.name;
        }
    }
}

TEST_F(CameraSceneTest, FreeCameraPinchDoubleTapAndWheel) {
    Launch(Types::FREE_CAMERA);
    Play();
    const float h = rt->input().screen.y;
    // Two fingers closing by 0.175 screen heights: +0.7 of a level from 0.5 → the map view.
    follow->Zoom(0.5f);
    Finger(0, "down", {300, h * 0.5f});
    Finger(1, "down", {800, h * 0.5f});
    Finger(1, "move", {800 - 0.175f * h, h * 0.5f});
    Finger(1, "up", {800 - 0.175f * h, h * 0.5f});
    Finger(0, "up", {300, h * 0.5f});
    EXPECT_TRUE(follow->IsAtTheZoomOutMapView);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1);

    // Double taps on the board: out of the map view, then 0.5 zooms out, 0.51 in.
    Seconds(1);
    Tap(Free());
    Tap(Free());
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 0);
    for (auto [level, after] : {std::pair{0.5f, 1.0f}, std::pair{0.51f, 0.0f}}) {
        Seconds(1);
        follow->Zoom(level);
        Tap(Free());
        Tap(Free());
        EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, after) << "double tap at level " << level;
    }
    // Presses exactly 0.3 s apart (nine frames of 1/30 s) are two single taps; eight
    // frames apart, a double tap.
    for (auto [frames, after] : {std::pair{9, 0.5f}, std::pair{8, 1.0f}}) {
        Seconds(1);
        follow->Zoom(0.5f);
        Tap(Free());            // press, release: two frames
        Frames(frames - 2);
        Tap(Free());
        EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, after) << "presses " << frames << " frames apart";
    }

    // The wheel: each step away from the player zooms in a tenth of a level, as maps
    // do, from the level its distance gives (as a pinch does).
    const float from = follow->ZoomOutOffsetCurrent() / follow->ZoomMaxValue();
    rt->input().scrollDelta = 2;
    Frames(1);
    EXPECT_NEAR(follow->ZoomOutCurrentValue, from - 0.2f, 1e-5f);
    EXPECT_FALSE(follow->IsAtTheZoomOutMapView);
}

TEST_F(CameraSceneTest, FingerCountChangesRestartTheGestureWithoutAJump) {
    Launch(Types::FREE_CAMERA);
    Play();
    const float h = rt->input().screen.y;
    Finger(0, "down", {300, h * 0.5f});
    Finger(0, "move", {320, h * 0.5f});
    const float distance = follow->ZoomOutOffsetCurrent();
    // The second finger starts a fresh pinch from its own distance: no zoom yet.
    Finger(1, "down", {700, h * 0.5f});
    EXPECT_FLOAT_EQ(follow->ZoomOutOffsetCurrent(), distance);
    EXPECT_FLOAT_EQ(rig->_prevTouchesDistance, 380);
    Finger(1, "move", {760, h * 0.5f});
    EXPECT_LT(follow->ZoomOutOffsetCurrent(), distance) << "fingers apart zoom in";
    // Lifting it restarts the pan at the remaining finger: the rig does not move.
    const Vec3 before = RigAt();
    Finger(1, "up", {760, h * 0.5f});
    Frames(1);
    EXPECT_EQ(RigAt(), before);
    Finger(0, "move", {420, h * 0.5f});
    EXPECT_NE(RigAt(), before) << "and the pan goes on from there";
    Finger(0, "up", {420, h * 0.5f});
}

TEST_F(CameraSceneTest, DragsOutsidePlayNeitherPanNorReachTheCamera) {
    Launch(Types::FREE_CAMERA);
    Play();
    for (GameStates s : {GameStates::SETTINGS, GameStates::PAUSE}) {
        Enter(s);
        const Vec3 start = RigAt();
        Press({100, Free().y});
        MoveTo({900, Free().y});
        Release();
        EXPECT_EQ(RigAt(), start) << static_cast<int>(s);
    }
    // The rig's own switch holds too, whoever calls it.
    Enter(GameStates::SETTINGS);
    EXPECT_TRUE(rig->IsSettingsPanelEnable);
    const Vec3 start = RigAt();
    rt->input().pointer = {0, 500};
    rig->MoveWithTouch(engine::TouchPhase::Began);
    rt->input().pointer = {900, 500};
    rig->MoveWithTouch(engine::TouchPhase::Moved);
    EXPECT_EQ(RigAt(), start);
}

TEST_F(CameraSceneTest, FreeCameraFramesTheBoardAndANaNFingerMovesNothing) {
    Launch(Types::FREE_CAMERA);
    Play();
    // The whole board shows at the start, as with the target camera.
    for (GridCell* cell : GridManager::Instance->AllGridCells) {
        const Vec3 s = Cam()->WorldToScreenPoint(cell->transform()->position());
        EXPECT_GT(s.x, 0);
        EXPECT_LT(s.x, rt->input().screen.x);
    }
    Finger(0, "down", {300, 900});
    Finger(1, "down", {600, 900});
    Finger(1, "move", {NAN, 900});
    Finger(0, "move", {NAN, NAN});
    rt->input().scrollDelta = NAN;
    Frames(3);
    EXPECT_TRUE(Finite(RigAt()));
    EXPECT_TRUE(Finite(Cam()->transform()->position()));
    EXPECT_TRUE(std::isfinite(follow->ZoomOutCurrentValue));
}

// ---------------------------------------------------------------- target camera

// Left alone, the target camera comes to rest exactly: a turn that kept stepping
// between two neighbouring floats had every idle frame drawn afresh.
TEST_F(CameraSceneTest, TargetCameraComesToRestExactly) {
    Launch(Types::TARGET_CAMERA);
    Seconds(3);
    const engine::Quat q = Cam()->transform()->rotation();
    const Vec3 p = Cam()->transform()->position();
    for (int f = 0; f < 10; ++f) {
        Frames(1);
        ASSERT_EQ(Cam()->transform()->rotation(), q) << "frame " << f;
        ASSERT_EQ(Cam()->transform()->position(), p) << "frame " << f;
    }
}

TEST_F(CameraSceneTest, TargetCameraSwitchesItsBehaviourByListPosition) {
    Launch(Types::TARGET_CAMERA);
    EXPECT_EQ(CameraManager::Instance->_freeCameraScript, nullptr) << "the rig is off";
    auto* smooth = rt->FindObjectOfType<SmoothCamera>();
    ASSERT_NE(smooth, nullptr);
    ASSERT_GE(smooth->cameraStates.size(), 5u);
    struct Step {
        GameStates game;
        CameraState camera;
    } steps[] = {{GameStates::PLAYING, CameraState::Running},
                 {GameStates::PAUSE, CameraState::Running},  // no entry: unchanged
                 {GameStates::FINAL_MOMENTUM, CameraState::FinalMomentum},
                 {GameStates::LEVEL_COMPLETE, CameraState::Complete},
                 {GameStates::LEVEL_FAIL, CameraState::Fail},
                 {GameStates::MAIN_MENU, CameraState::MainMenu}};
    for (const Step& s : steps) {
        Enter(s.game);
        EXPECT_EQ(CameraManager::Instance->CameraState(), s.camera);
        EXPECT_EQ(smooth->cameraState, smooth->cameraStates[static_cast<size_t>(s.camera)].cameraState)
            << ToString(s.camera);
    }
    // Pointer input never reaches a target camera, and the view stays framed.
    const Vec3 at = Cam()->transform()->position();
    Play();
    Press({100, Free().y});
    MoveTo({900, Free().y});
    Release();
    EXPECT_LT(glm::distance(Cam()->transform()->position(), at), 1e-3f);
}

TEST_F(CameraSceneTest, ManagerRoutingEdgesAndTheCameraSwitch) {
    Launch(Types::FREE_CAMERA);
    Play();
    CameraManager* m = CameraManager::Instance;
    // A double tap while two fingers touch is a pinch, not a zoom toggle.
    follow->Zoom(0.5f);
    rt->input().FeedTouchDown(0, {300, 900});
    rt->input().FeedTouchDown(1, {600, 900});
    m->CameraInput(engine::TouchPhase::Began, {300, 900, 0}, true);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 0.5f);
    EXPECT_FLOAT_EQ(rig->_prevTouchesDistance, 300);
    EXPECT_EQ(m->_previousTouchCount, 2);
    // A target-camera scene ignores camera input and keeps its touch count.
    m->CameraType = Types::TARGET_CAMERA;
    rt->input().touches.clear();
    m->CameraInput(engine::TouchPhase::Began, {300, 900, 0}, true);
    EXPECT_EQ(m->_previousTouchCount, 2);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 0.5f);
    // The switch: the target camera on takes the main camera with it, and back.
    m->ActivateDeactivateCamera(Types::TARGET_CAMERA);
    EXPECT_FALSE(m->FreeCamera->activeSelf());
    EXPECT_TRUE(m->TargetCamera->activeSelf());
    EXPECT_TRUE(Cam()->transform()->IsChildOf(m->TargetCamera->transform()));
    m->ActivateDeactivateCamera(Types::FREE_CAMERA);
    EXPECT_TRUE(Cam()->transform()->IsChildOf(m->FreeCamera->transform()));
}

TEST_F(CameraSceneTest, AListShorterThanTheStatesKeepsTheBehaviourInForce) {
    Launch(Types::TARGET_CAMERA);
    auto* smooth = rt->FindObjectOfType<SmoothCamera>();
    smooth->cameraStates.resize(2);
    Play();
    const auto running = smooth->cameraState;
    engine::Debug::ClearLines();
    Enter(GameStates::LEVEL_FAIL);
    EXPECT_EQ(smooth->cameraState, running);
    EXPECT_EQ(engine::Debug::CountPrefix("SmoothCamera: no behaviour for camera state Fail"), 1);
}

TEST_F(CameraSceneTest, FreshRecordTakesTheCameraValuesFromTheRigAndTheRunningBehaviour) {
    Launch(Types::TARGET_CAMERA);
    const auto& s = *GlobalVariables::GameData->Settings;
    ASSERT_NE(CameraManager::Instance->FreeCamera, nullptr);
    auto* framingRig = CameraManager::Instance->FreeCamera->GetComponent<CameraParentController>();
    const CameraFollow* f = framingRig->gameObject()->GetComponentInChildren<CameraFollow>(true);
    const auto running = std::dynamic_pointer_cast<SimpleFollow>(CameraBehaviourAssets::Load("Running"));
    ASSERT_TRUE(running);
    EXPECT_EQ(s.FreeCameraAngles, Vector3DataType(f->Angles));
    EXPECT_EQ(s.FreeCameraPositionOffset, Vector3DataType(f->PositionOffset));
    EXPECT_FLOAT_EQ(s.FreeCameraSpeed, f->Speed);
    EXPECT_FLOAT_EQ(s.FreeCameraCameraMoveFactor, framingRig->CameraMoveFactor);
    EXPECT_EQ(s.TargetCameraLookOffset, Vector3DataType(running->lookOffset));
    EXPECT_FLOAT_EQ(s.TargetCameraFollowSpeed, running->followSpeed);
    EXPECT_FLOAT_EQ(s.TargetCameraLookSpeedDefault, running->lookSpeed);
}

// ---------------------------------------------------------------- touch input

TEST_F(CameraSceneTest, TapToStartAndTheDoubleTapOverTheMenu) {
    Launch(Types::FREE_CAMERA);
    auto* input = rt->FindObjectOfType<InputManager>();
    ASSERT_NE(input, nullptr);
    follow->Zoom(0.5f);
    // A press the board does not see (its input is blocked): the release starts play.
    CoinInputManager::Instance->_ignoreRaycast = true;
    Press({540, 300});
    EXPECT_EQ(input->_inputInitialPosition, Vec3(0, 0, 0)) << "no pan before play";
    Release();
    EXPECT_TRUE(input->_gameStateAdapter.CheckGameState(GameStates::PLAYING));
    CoinInputManager::Instance->_ignoreRaycast = false;
    // A second press within 0.3 s zooms and also starts a pan, play having begun.
    Press(Free());
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1);
    EXPECT_EQ(input->_inputInitialPosition, Vec3(Free().x, Free().y, 0));
    Release();
    EXPECT_EQ(input->_inputInitialPosition, Vec3(0, 0, 0));
    // A double tap on a button does not toggle the zoom.
    Seconds(1);
    engine::Object* button = engine::UI::FindShown("HammerJoker");
    ASSERT_NE(button, nullptr);
    const Vec2 b = button->GetComponent<engine::RectTransform>()->ScreenCenter();
    ASSERT_FALSE(engine::UI::RaycastAll(b).empty());
    Tap(b);
    Tap(b);
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1);
}

// ---------------------------------------------------------------- behaviours

class CameraBehaviourTest : public GameTestBase {
protected:
    engine::Transform* cam = nullptr;
    engine::Transform* pivot = nullptr;
    engine::Transform* target = nullptr;
    engine::Camera* lens = nullptr;
    void SetUp() override {
        GameTestBase::SetUp();
        MakeRuntime();
        engine::Object* c = engine::Object::Create("TargetCamera");
        engine::Object* p = engine::Object::Create("CameraPivot");
        p->transform()->SetParent(c->transform(), false);
        lens = p->AddComponent<engine::Camera>();
        cam = c->transform();
        pivot = p->transform();
        target = engine::Object::Create("Target")->transform();
        target->SetPosition({10, 0, 0});
        rt->Frame(0.1f);  // an engine frame delta of 0.1 s
    }
};

TEST_F(CameraBehaviourTest, FollowSpeedFourAtTwoHundredthsCoversEightPercent) {
    SimpleFollow f;
    f.posOffset = {0, 0, -10};
    f.UpdateCamera(target, cam, pivot, 0.02f);
    EXPECT_NEAR(cam->position().x, 0.8f, 1e-5f);
    EXPECT_NEAR(pivot->localPosition().z, -0.8f, 1e-5f);
    f.UpdateCamera(target, cam, pivot, 0.25f);
    EXPECT_NEAR(cam->position().x, 10, 1e-5f) << "0.25 s or more snaps";
    // The field of view eases toward 60 at 1 per second by the engine's frame delta.
    lens->fieldOfView = 90;
    f.UpdateCamera(target, cam, pivot, 0.02f);
    EXPECT_NEAR(lens->fieldOfView, 87, 1e-4f);
}

TEST_F(CameraBehaviourTest, TheFollowFamilyAndTheOrbit) {
    FollowCameraPro pro;
    cam->SetPosition({10, 0, 0});
    pro.UpdateCamera(target, cam, pivot, 0.02f);
    EXPECT_EQ(pro.dir, Vec3(0, 0, 0));
    EXPECT_EQ(cam->position(), Vec3(10, 0, 0)) << "on its target it stays";

    FollowCameraProAxis axis;
    axis._axis = static_cast<int>(AxisMask::Y);
    cam->SetPosition({0, 0, 0});
    target->SetPosition({10, 5, 3});
    axis.UpdateCamera(target, cam, pivot, 1);
    EXPECT_EQ(cam->position(), Vec3(0, 5, 0)) << "mask Y: only the height";

    // The orbit turns the shorter way: from 350° toward 10° through 0°.
    SmoothCameraRotate orbit;
    target->SetPosition({0, 0, 0});
    target->SetEulerAngles({0, 10, 0});
    cam->SetEulerAngles({0, 350, 0});
    orbit.UpdateCamera(target, cam, pivot, 0);
    const float yaw = MYUtility::ConvertAngle(engine::EulerFromQuat(
        MYUtility::LookRotation(Vec3(0, 0, 0) - cam->position()) * engine::QuatIdentity()).y);
    EXPECT_GT(yaw, -10.0f);
    EXPECT_LT(yaw, 10.0f);
    orbit.UpdateCamera(nullptr, cam, pivot, 0);  // no target: nothing, no crash
}

TEST_F(CameraBehaviourTest, AssetsWithBadFieldsKeepTheirDefaultsAndSayWhich) {
    const std::string root = Scratch("assets").string();
    const std::string dir = root + "/CameraBehaviours";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/Broken.json") << R"({"type": "SimpleFollow", "followSpeed": "fast", "lookOffset": [1, 2]})";
    std::ofstream(dir + "/Nameless.json") << R"({"followSpeed": 3})";
    assetsDir = root;
    MakeRuntime();
    engine::Debug::ClearLines();
    const auto broken = std::dynamic_pointer_cast<SimpleFollow>(CameraBehaviourAssets::Load("Broken"));
    ASSERT_TRUE(broken);
    EXPECT_FLOAT_EQ(broken->followSpeed, 4);
    EXPECT_EQ(broken->lookOffset, Vec3(0, 0, 0));
    EXPECT_EQ(engine::Debug::CountPrefix("Camera behaviour asset \"Broken\": missing or malformed"), 1);
    EXPECT_NE(CameraBehaviourAssets::Load("Nameless"), nullptr);
    EXPECT_EQ(engine::Debug::CountPrefix("Camera behaviour asset \"Nameless\": no known behaviour type"), 1);
    EXPECT_EQ(CameraBehaviourAssets::Load("Broken"), broken) << "one shared asset";
}

TEST_F(CameraBehaviourTest, EveryAuthoredBehaviourReadsCleanly) {
    engine::Debug::ClearLines();
    for (const char* name : {"MainMenu", "Running", "FinalMomentum", "Complete", "Fail", "PlayerZoomed",
                             "PlayerUnZoomed", "Spin", "FollowSpin", "Orbit"}) {
        const auto b = CameraBehaviourAssets::Load(name);
        EXPECT_EQ(b->AssetName, name);
        b->UpdateCamera(target, cam, pivot, 0.02f);
        EXPECT_TRUE(Finite(cam->position())) << name;
    }
    EXPECT_EQ(engine::Debug::CountPrefix("Camera behaviour asset"), 0);
}

}  // namespace
