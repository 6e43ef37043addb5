// The window's display-free parts: SDL events into engine input, the
// procedural meshes, and the coin-face text layout. (The window itself is
// checked under Xvfb by tests/window/run.sh.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include "app/window/frame_scene.h"
#include "app/window/meshes.h"
#include "app/window/scene_view.h"
#include "app/window/sdl_input.h"
#include "devtools/IngameDebugConsole.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "camera/CameraParentController.h"
#include "core/GameStateManager.h"
#include "core/StaticState.h"
#include "game/scenes/GameSetup.h"
#include "scenes/CameraScene.h"

namespace {

using engine::InputState;
using engine::TouchPhase;

SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

// ============================================================ input

TEST(SdlInput, KeyNamesAreTheEngines) {
    const std::pair<SDL_Keycode, const char*> cases[] = {
        {SDLK_a, "A"},          {SDLK_z, "Z"},         {SDLK_0, "0"},          {SDLK_SPACE, "SPACE"},
        {SDLK_ESCAPE, "ESCAPE"}, {SDLK_RETURN, "RETURN"}, {SDLK_KP_ENTER, "RETURN"}, {SDLK_BACKSPACE, "BACKSPACE"},
        {SDLK_MINUS, "MINUS"},  {SDLK_PERIOD, "PERIOD"}, {SDLK_KP_7, "7"},      {SDLK_KP_0, "0"},
        {SDLK_UP, "UP"},        {SDLK_LSHIFT, "LEFTSHIFT"}, {SDLK_F1, "F1"},
    };
    for (auto [key, name] : cases) EXPECT_EQ(window::KeyName(key), name) << SDL_GetKeyName(key);
}

// A press and release inside one frame reach the game in two frames, so the
// press is seen as "down" and the release as "up" (a quick click is not lost).
TEST(SdlInput, QuickClickSpansTwoFrames) {
    InputState in;
    window::SdlInput sdl;
    sdl.BeginFrame(in);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20), in);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONUP, 12, 22), in);
    EXPECT_TRUE(in.downThisFrame);
    EXPECT_TRUE(in.held);
    EXPECT_FALSE(in.upThisFrame);
    EXPECT_EQ(in.pointer, engine::Vec2(10, 20));
    in.EndFrame();
    sdl.BeginFrame(in);
    EXPECT_TRUE(in.upThisFrame);
    EXPECT_FALSE(in.held);
    EXPECT_EQ(in.pointer, engine::Vec2(12, 22));
}

TEST(SdlInput, MouseEventsMadeFromTouchesAreIgnored) {
    InputState in;
    window::SdlInput sdl;
    sdl.BeginFrame(in);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_TOUCH_MOUSEID), in);
    sdl.Handle(Mouse(SDL_MOUSEMOTION, 50, 50, SDL_TOUCH_MOUSEID), in);
    EXPECT_FALSE(in.held);
    EXPECT_EQ(in.pointer, engine::Vec2(0, 0));
}

// Fingers become touches; the first finger down drives the primary pointer, a
// second one does not, and a touch that began this frame ends in the next.
TEST(SdlInput, FirstFingerDrivesThePointer) {
    InputState in;
    in.screen = {100, 200};
    window::SdlInput sdl;
    sdl.BeginFrame(in);
    sdl.Handle(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), in);
    sdl.Handle(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), in);
    ASSERT_EQ(in.touches.size(), 2u);
    EXPECT_EQ(in.touches[0].fingerId, 0);
    EXPECT_EQ(in.touches[1].fingerId, 1);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Began);
    EXPECT_TRUE(in.downThisFrame);
    EXPECT_EQ(in.pointer, engine::Vec2(50, 100));
    sdl.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f), in);  // began this frame: held back
    EXPECT_TRUE(in.held);

    in.EndFrame();
    sdl.BeginFrame(in);
    EXPECT_TRUE(in.upThisFrame);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    sdl.Handle(Finger(SDL_FINGERMOTION, 9, 0.2f, 0.1f), in);  // the second finger moves the touch only
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Moved);
    EXPECT_EQ(in.touches[1].deltaPosition, engine::Vec2(10, 0));
    EXPECT_EQ(in.pointer, engine::Vec2(50, 100));
    in.EndFrame();
    ASSERT_EQ(in.touches.size(), 1u);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Stationary);
}

TEST(SdlInput, KeysAndFocusLoss) {
    InputState in;
    window::SdlInput sdl;
    sdl.BeginFrame(in);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_r), in);
    sdl.Handle(Mouse(SDL_MOUSEBUTTONDOWN, 1, 1), in);
    EXPECT_EQ(in.keysDown.count("R"), 1u);
    sdl.ReleaseAll(in);  // the window lost the player: nothing stays held
    EXPECT_FALSE(in.held);
    EXPECT_TRUE(in.keysHeld.empty());
}

// The free camera in the window: the mouse wheel and two fingers zoom it, a double
// click toggles its zoom, all through SDL's own events.
TEST(SdlInput, WheelPinchAndDoubleClickZoomTheFreeCamera) {
    ResetGameStatics();
    camera::SetCameraTypeOverride(CameraManager::CameraTypes::FREE_CAMERA);
    engine::RuntimeOptions opts;
    opts.dataDir = ::testing::TempDir() + "coinstack-window-camera";
    opts.screen = {540, 960};
    auto rt = std::make_unique<engine::Runtime>(opts);
    RegisterGameScenes(*rt);
    rt->LoadSceneNow(1);
    window::SdlInput sdl;
    auto frame = [&](std::vector<SDL_Event> events) {
        sdl.BeginFrame(rt->input());
        for (const SDL_Event& e : events) sdl.Handle(e, rt->input());
        rt->Frame(1.0f / 30);
    };
    for (int i = 0; i < 90; ++i) frame({});
    GameStateManager::Instance->ChangeState(GameStateManager::GameStates::PLAYING);
    for (int i = 0; i < 30; ++i) frame({});
    CameraFollow* follow = CameraManager::Instance->_freeCameraScript->_cameraFollow;
    ASSERT_NE(follow, nullptr);

    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.preciseY = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    float before = follow->ZoomOutOffsetCurrent();
    frame({wheel});
    EXPECT_LT(follow->ZoomOutOffsetCurrent(), before) << "the wheel away zooms in";
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    before = follow->ZoomOutOffsetCurrent();
    frame({wheel});
    EXPECT_GT(follow->ZoomOutOffsetCurrent(), before) << "natural scrolling turns it round";

    before = follow->ZoomOutOffsetCurrent();
    frame({Finger(SDL_FINGERDOWN, 5, 0.2f, 0.55f)});
    frame({Finger(SDL_FINGERDOWN, 6, 0.8f, 0.55f)});
    frame({Finger(SDL_FINGERMOTION, 6, 0.6f, 0.55f)});
    frame({Finger(SDL_FINGERUP, 6, 0.6f, 0.55f)});
    frame({Finger(SDL_FINGERUP, 5, 0.2f, 0.55f)});
    EXPECT_GT(follow->ZoomOutOffsetCurrent(), before) << "fingers together zoom out";

    for (int i = 0; i < 30; ++i) frame({});
    follow->Zoom(0.5f);
    follow->IsAtTheZoomOutMapView = false;
    frame({Mouse(SDL_MOUSEBUTTONDOWN, 270, 530), Mouse(SDL_MOUSEBUTTONUP, 270, 530),
           Mouse(SDL_MOUSEBUTTONDOWN, 270, 530), Mouse(SDL_MOUSEBUTTONUP, 270, 530)});
    for (int i = 0; i < 4; ++i) frame({});
    EXPECT_FLOAT_EQ(follow->ZoomOutCurrentValue, 1) << "a double click zooms out";
    rt.reset();
    ResetGameStatics();
    std::error_code ec;
    std::filesystem::remove_all(opts.dataDir, ec);
}

// The debug console in the window: its field gets the keyboard's text (lower
// case, spaces, signs) from SDL_TEXTINPUT, Backspace and Enter still edit it,
// the letters do not reach the game's own key readers, and SDL's text input is
// on only while the field has the keyboard (and never in a script's frames).
struct TextInputFixture : ::testing::Test {
    // Sees the keys a game component reading them would see.
    struct KeyWatcher : engine::Component {
        std::vector<std::string> seen;
        void Update() override {
            for (const std::string& k : gameObject()->runtime()->input().keysDown) seen.push_back(k);
        }
    };
    engine::Runtime rt;
    window::SdlInput sdl;
    engine::InputField* field = nullptr;
    IngameDebugConsole* console = nullptr;
    KeyWatcher* watcher = nullptr;

    void SetUp() override {
        rt.Batch([&] {
            engine::Object* canvas = rt.CreateObject("Canvas");
            canvas->AddComponent<engine::Canvas>();
            rt.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
            engine::Object* f = rt.CreateObject("ConsoleField");
            f->transform()->SetParent(canvas->transform(), false);
            f->AddComponent<engine::RectTransform>();
            f->AddComponent<engine::Image>();
            field = f->AddComponent<engine::InputField>();
            console = canvas->AddComponent<IngameDebugConsole>();
            console->CommandInput = field;
            watcher = rt.CreateObject("Watcher")->AddComponent<KeyWatcher>();
        });
        rt.Frame(1.0f / 30);
    }
    void TearDown() override { SDL_StopTextInput(); }

    // One window frame: text mode for the frame, then its events (a script's
    // frames drop the player's), then the game.
    void Frame(const std::vector<SDL_Event>& events, bool feedInput = true) {
        sdl.SyncTextInput(rt, feedInput);
        sdl.BeginFrame(rt.input());
        if (feedInput)
            for (const SDL_Event& e : events) sdl.Handle(e, rt.input());
        rt.Frame(1.0f / 30);
    }
    static SDL_Event Text(const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", utf8);
        return e;
    }
    // A key press as SDL gives it while text input is on: the key, then its text.
    void Type(SDL_Keycode key, const char* text) {
        Frame({Key(SDL_KEYDOWN, key), Text(text)});
        Frame({Key(SDL_KEYUP, key)});
    }
};

TEST_F(TextInputFixture, TypedTextReachesTheConsoleAndItsLineRuns) {
    static std::vector<std::string> probed;
    probed.clear();
    engine::script::RegisterCommand(
        "probe", [](engine::script::Context&, const std::vector<std::string>& a) { probed = a; }, "probe WORDS...",
        "note the words it was given");

    Frame({});
    EXPECT_FALSE(SDL_IsTextInputActive());  // nobody types: the game's keys stay keys
    EXPECT_FALSE(rt.input().textInput);

    field->ActivateInputField();  // what opening the console does
    for (auto [key, text] : std::vector<std::pair<SDL_Keycode, const char*>>{
             {SDLK_p, "p"}, {SDLK_r, "r"}, {SDLK_o, "o"}, {SDLK_b, "b"}, {SDLK_e, "e"}, {SDLK_SPACE, " "},
             {SDLK_m, "m"}, {SDLK_i, "i"}, {SDLK_x, "X"}, {SDLK_SPACE, " "}, {SDLK_1, "1"}, {SDLK_COMMA, ","},
             {SDLK_5, "5"}, {SDLK_q, "q"}})
        Type(key, text);
    EXPECT_TRUE(SDL_IsTextInputActive());
    EXPECT_TRUE(rt.input().textInput);
    EXPECT_EQ(field->text(), "probe miX 1,5q");
    Frame({Key(SDL_KEYDOWN, SDLK_BACKSPACE)});
    Frame({Key(SDL_KEYUP, SDLK_BACKSPACE), Key(SDL_KEYDOWN, SDLK_RETURN)});
    EXPECT_EQ(field->text(), "");  // entered; the field is ready for the next line
    EXPECT_TRUE(field->isFocused());
    EXPECT_TRUE(watcher->seen.empty()) << watcher->seen.front();  // the console kept every key

    std::ostringstream out;
    engine::script::Context ctx(rt, out);
    ASSERT_EQ(engine::script::QueuedLineCount(), 1);
    engine::script::RunQueuedLines(ctx);
    EXPECT_EQ(probed, (std::vector<std::string>{"miX", "1,5"}));

    // A script's frames: no text mode, so its `key A` types as in a headless run.
    rt.input().FeedKeyDown("A");
    Frame({}, false);
    rt.input().FeedKeyUp("A");
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(field->text(), "A");
    field->SetTextWithoutNotify("");

    // The edit over, the keys are the game's again.
    field->DeactivateInputField();
    Frame({});
    Frame({Key(SDL_KEYDOWN, SDLK_n)});
    EXPECT_FALSE(SDL_IsTextInputActive());
    EXPECT_EQ(watcher->seen, (std::vector<std::string>{"N"}));
}

// ============================================================ meshes

// Every triangle faces the way its vertices' normals point (what lighting and
// culling rely on), normals have unit length, and the convex shapes face away
// from their centre everywhere.
TEST(Meshes, TrianglesFaceOutward) {
    for (const std::string& name : window::MeshNames()) {
        window::MeshData m;
        ASSERT_TRUE(window::MakeMeshByName(name, m)) << name;
        ASSERT_FALSE(m.indices.empty()) << name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        for (const auto& v : m.vertices)
            ASSERT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1.0f, 1e-4f) << name;
        const bool convex = name == "cube" || name == "sphere" || name == "cylinder" || name == "cell";
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const auto &a = m.vertices[m.indices[i]], &b = m.vertices[m.indices[i + 1]], &c = m.vertices[m.indices[i + 2]];
            const glm::vec3 pa(a.px, a.py, a.pz), pb(b.px, b.py, b.pz), pc(c.px, c.py, c.pz);
            const glm::vec3 n = glm::cross(pb - pa, pc - pa);
            const glm::vec3 vn(a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz);
            ASSERT_GT(glm::dot(n, vn), 0.0f) << name << " triangle " << i / 3;
            if (convex) {
                ASSERT_GT(glm::dot(n, (pa + pb + pc) / 3.0f), -1e-6f) << name << " triangle " << i / 3;
            }
        }
    }
}

TEST(Meshes, UnknownNameGivesACube) {
    window::MeshData m;
    EXPECT_FALSE(window::MakeMeshByName("teapot", m));
    EXPECT_EQ(m.vertices.size(), 24u);
}

// ============================================================ coin-face text

struct TextFixture : ::testing::Test {
    engine::Runtime rt;
    window::SceneView view;
    ImGuiContext* ctx = nullptr;
    ImFont* font = nullptr;

    void SetUp() override {
        ctx = ImGui::CreateContext();
        ImFontConfig cfg;
        cfg.SizePixels = 64;
        font = ImGui::GetIO().Fonts->AddFontDefault(&cfg);
        ImGui::GetIO().Fonts->Build();
        view.SetLetterFont(font);
        Object("Main Camera")->AddComponent<engine::Camera>();
        camera()->gameObject()->tag = "MainCamera";
        camera()->transform()->SetPosition({0, 10, 0});
        camera()->transform()->SetEulerAngles({90, 0, 0});  // looking straight down
    }
    void TearDown() override { ImGui::DestroyContext(ctx); }

    engine::Object* Object(const char* name) { return rt.CreateObject(name); }
    engine::Camera* camera() { return rt.FindObjectOfType<engine::Camera>(); }
    engine::TextMesh* Face(const char* text, engine::Vec3 euler, float size) {
        engine::Object* o = Object("Face");
        o->transform()->SetEulerAngles(euler);
        auto* t = o->AddComponent<engine::TextMesh>();
        t->text = text;
        t->characterSize = size;
        return t;
    }
    window::FrameScene Build() {
        window::FrameScene s;
        view.Build(rt, s);
        return s;
    }
};

// Four letters share a quad; the text is as tall as the font's letters at
// characterSize local units an em, centred on the object.
TEST_F(TextFixture, FourLettersAQuadCentredOnTheFace) {
    Face("1024", {90, 0, 0}, 0.3f);
    window::FrameScene s = Build();
    ASSERT_EQ(s.texts.size(), 1u);
    const window::TextQuad& q = s.texts[0];
    for (int i = 0; i < window::TextQuad::kLetters; ++i) EXPECT_LT(q.rect[i].x, q.rect[i].z) << "letter " << i;
    const glm::vec3 corner0 = q.model * glm::vec4(0, 0, 0, 1), corner1 = q.model * glm::vec4(1, 1, 0, 1);
    const glm::vec3 centre = 0.5f * (corner0 + corner1);
    EXPECT_NEAR(centre.x, 0, 1e-3f);
    EXPECT_NEAR(centre.z, 0, 1e-3f);
    const float height = std::fabs(corner1.z - corner0.z);  // the face lies flat: its letters run along z
    EXPECT_GT(height, 0.3f * 0.4f);
    EXPECT_LT(height, 0.3f);

    Face("12345", {90, 0, 0}, 0.3f);
    EXPECT_EQ(Build().texts.size(), 3u);  // 1 + 2 quads
}

// The lower face of a coin lying flat faces the floor: seen from above it is
// not drawn.
TEST_F(TextFixture, TextSeenFromBehindIsSkipped) {
    Face("7", {-90, 0, 0}, 0.3f);
    EXPECT_TRUE(Build().texts.empty());
    Face("7", {90, 0, 0}, 0.3f);
    EXPECT_EQ(Build().texts.size(), 1u);
}

// Every MeshRenderer becomes one instance of its shape, sorted by how it is
// drawn; an unknown shape falls back to the cube.
TEST_F(TextFixture, MeshRenderersBecomeInstances) {
    auto add = [&](const char* mesh, engine::Color c, bool shadows) {
        auto* r = Object("M")->AddComponent<engine::MeshRenderer>();
        r->mesh = mesh;
        r->SetColor(c);
        r->castShadows = shadows;
        return r;
    };
    add("coin", {1, 0, 0, 1}, true);
    add("cell", {1, 1, 1, 1}, false);
    add("quad", {0, 0, 0, 0.5f}, false);
    add("teapot", {1, 1, 1, 1}, true)->SetEnabled(true);
    add("ring", {1, 1, 1, 1}, true)->gameObject()->SetActive(false);
    window::FrameScene s = Build();
    const auto slot = [](const char* n) {
        const auto& names = window::MeshNames();
        return static_cast<size_t>(std::find(names.begin(), names.end(), n) - names.begin());
    };
    EXPECT_EQ(s.meshes[slot("coin")].casters.size(), 1u);
    EXPECT_EQ(s.meshes[slot("cell")].receivers.size(), 1u);
    EXPECT_EQ(s.meshes[slot("quad")].transparent.size(), 1u);
    EXPECT_EQ(s.meshes[slot("cube")].casters.size(), 1u);  // the teapot
    EXPECT_EQ(s.meshes[slot("ring")].size(), 0u);          // inactive
    EXPECT_TRUE(s.hasCamera);
}

}  // namespace
