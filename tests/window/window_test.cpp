// The window's display-free parts: SDL events into engine input, the
// procedural meshes, and the coin-face text layout. (The window itself is
// checked under Xvfb by tests/window/run.sh.)
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include "app/window/frame_scene.h"
#include "app/window/meshes.h"
#include "app/window/scene_view.h"
#include "app/window/sdl_input.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"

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
