/*
 * Checks camera projection, particle bursts, quality levels, light shadow modes, renderer colours
 * and material loading without drawing anything. Each test builds its own Runtime before it makes
 * objects or uses the static calls, and screen size and asset folder go in through RuntimeOptions,
 * so they must be set before that. Time moves only when a test calls Frame, which makes ages and
 * durations exact to count. The camera tests also use physics, to tie a screen point to the
 * collider under it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/storage/log.h"

using namespace engine;

namespace {
// The tag decides whether Camera::main can pick this camera: the default makes it a candidate, and
// a test passes another tag to get one that is passed over.
Camera* MakeCamera(Vec3 pos, Vec3 euler, const char* tag = "MainCamera") {
    Object* o = Object::Create("Camera");
    o->tag = tag;
    o->transform()->SetPosition(pos);
    o->transform()->SetEulerAngles(euler);
    return o->AddComponent<Camera>();
}
}  // namespace

TEST(Camera, WorldToScreenToRayComesBackToThePoint) {
    RuntimeOptions opts;
    opts.screen = {1080, 1920};
    Runtime rt(opts);
    Camera* cam = MakeCamera({1, 12, -9}, {55, 10, 0});
    cam->fieldOfView = 50;
    ASSERT_EQ(Camera::main(), cam);

    const Vec3 points[] = {{0, 0, 0}, {2.5f, 0, 1.5f}, {-3, 1, 4}, {1, 0.5f, -2}};
    for (const Vec3& p : points) {
        // The z of the screen point is its depth. ScreenToWorldPoint needs it to return to the
        // same point, since x and y alone fix only a ray.
        const Vec3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0);  // in front of the camera
        const Ray ray = cam->ScreenPointToRay(s);
        const Vec3 toP = p - ray.origin;
        // The point of the ray nearest to p, found by projecting p onto it; this holds only for a
        // direction of length 1. Its distance from p is how far the ray misses.
        const Vec3 closest = ray.origin + ray.direction * glm::dot(toP, ray.direction);
        EXPECT_LT(glm::length(closest - p), 1e-3f);
        EXPECT_LT(glm::length(cam->ScreenToWorldPoint(s) - p), 1e-3f);
    }

    // A collider at the point is what the ray through its screen point hits.
    Object* coin = Object::Create("coin");
    // The same place as the second point above. The coin is the only collider in the scene, so a
    // hit elsewhere is not possible.
    coin->transform()->SetPosition({2.5f, 0, 1.5f});
    coin->AddComponent<BoxCollider>()->size = {0.5f, 0.2f, 0.5f};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(cam->WorldToScreenPoint({2.5f, 0, 1.5f})), hit));
    EXPECT_EQ(hit.collider->gameObject(), coin);
}

TEST(Camera, ScreenIsTopLeftWithYDownAndCameraLooksAlongLocalZ) {
    RuntimeOptions opts;
    opts.screen = {800, 600};
    Runtime rt(opts);
    Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down, screen up = world +z
    EXPECT_FLOAT_EQ(cam->aspect(), 800.0f / 600.0f);
    const Vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3);
    EXPECT_NEAR(centre.y, 300, 1e-3);
    EXPECT_NEAR(centre.z, 10, 1e-4);
    // Half the screen, 300 pixels, spans about 5.77 units at this depth, so one unit is about 52
    // pixels: east lands near x 452 and north near y 248.
    const Vec3 east = cam->WorldToScreenPoint({1, 0, 0});
    const Vec3 north = cam->WorldToScreenPoint({0, 0, 1});
    EXPECT_GT(east.x, 400);
    EXPECT_NEAR(east.y, 300, 1e-3);
    EXPECT_LT(north.y, 300);  // further along +z is higher on screen
    // 60 degrees vertical: the top edge of the view is tan(30) * 10 units away.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, std::tan(glm::radians(30.0f)) * 10}).y, 0, 1e-2);
    const Ray ray = cam->ScreenPointToRay({400, 300, 0});
    EXPECT_NEAR(ray.direction.y, -1, 1e-5);
}

TEST(Camera, MainIsTheFirstActiveTaggedCamera) {
    Runtime rt;
    // This camera is active and made first, yet main stays null: the tag is required, not just a
    // place in the order.
    Camera* other = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera({0, 0, 0}, {0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(Camera::main(), a);
    // Deactivating the object is enough to pass the role to the next tagged camera; nothing is
    // destroyed.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), b);
    (void)other;
}

TEST(Particles, BurstPlaysForItsDurationAndClears) {
    Runtime rt;
    Object* o = Object::Create("fx");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->burstCount = 8;
    ps->startColor = {1, 0, 0, 1};
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->Particles().empty());
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    // Six frames of 1/30 s make 0.2 s, well inside the 0.5 s burst, so all 8 particles are still
    // there, moved outward and already smaller than at the start.
    for (int i = 0; i < 6; ++i) rt.Frame(1.0f / 30);
    EXPECT_NEAR(ps->age(), 0.2f, 1e-4);
    const auto parts = ps->Particles();
    ASSERT_EQ(parts.size(), 8u);
    for (const auto& p : parts) {
        EXPECT_GT(glm::length(p.position), 0.1f);  // they moved out from the emitter
        EXPECT_EQ(p.color.r, 1);
        EXPECT_LT(p.size, ps->startSize);
    }
    // Clear removes the particles at once, without waiting for the burst to end.
    ps->Clear();
    EXPECT_TRUE(ps->Particles().empty());
    ps->Play();
    // Sixteen frames make about 0.533 s. Fifteen would land right on the 0.5 s duration, where
    // float rounding could decide the result.
    for (int i = 0; i < 16; ++i) rt.Frame(1.0f / 30);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    // Stop ends isPlaying at once but leaves the particles, unlike Clear, so code waiting for the
    // effect to vanish must ask IsAlive.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive());  // stopped bursts fade out on their own
}

TEST(Quality, LevelsClampAndEachHasItsOwnRenderScale) {
    Runtime rt;
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    QualitySettings::SetQualityLevel(0);
    // Stored for level 0, the current one. Level 3 below still reads 1.0, and level 0's asset
    // still holds 0.3 after level 3 has been changed.
    QualitySettings::SetRenderScale(0.3f);
    QualitySettings::SetQualityLevel(3);
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 1.0f);
    QualitySettings::SetRenderScale(5);  // clamped
    EXPECT_FLOAT_EQ(QualitySettings::renderScale(), 2.0f);
    EXPECT_FLOAT_EQ(QualitySettings::GetRenderPipelineAsset(0)->renderScale, 0.3f);
    // Too high a level ends at 3, the top one, and a negative one at 0.
    QualitySettings::SetQualityLevel(9);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    QualitySettings::SetQualityLevel(-1);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);

    Light light;
    light.SetShadowMode(1);
    EXPECT_EQ(light.shadows, Light::Shadows::Hard);
    // An unknown mode turns shadows off; unlike a quality level, it is not moved to the nearest
    // valid value.
    light.SetShadowMode(7);
    EXPECT_EQ(light.shadows, Light::Shadows::None);
}

TEST(Renderers, RecolouringARendererLeavesTheSharedMaterialAlone) {
    Runtime rt;
    auto shared = std::make_shared<Material>(Material{"gold", {1, 0.8f, 0, 1}});
    Object* a = Object::Create("a");
    Object* b = Object::Create("b");
    auto* ra = a->AddComponent<MeshRenderer>();
    auto* rb = b->AddComponent<MeshRenderer>();
    // Both renderers hold the same material object, the case in which recolouring one could show
    // on the other.
    ra->material = rb->material = shared;
    ra->SetColor({0, 0, 1, 1});
    EXPECT_EQ(ra->color(), (Color{0, 0, 1, 1}));
    EXPECT_EQ(rb->color(), shared->color);
    EXPECT_EQ(ra->material->name, "gold");

    auto* line = a->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {3, 0, 0});
    // With a count of 2 the valid indices are 0 and 1; a write at 2 does not grow the line.
    line->SetPosition(2, {9, 9, 9});  // out of range: ignored
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vec3(3, 0, 0));
}

TEST(Materials, LoadReadsTheColourSharesItAndFallsBackToWhite) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("coinstack_mat_" + std::to_string(::getpid()));
    fs::create_directories(dir / "CoinMaterials");
    // The stream is a temporary, so it is closed and flushed when the statement ends and the file
    // is complete before it is loaded. The folder must exist first, as a stream does not create
    // one.
    auto write = [&](const char* name, const char* body) { std::ofstream(dir / "CoinMaterials" / name) << body; };
    write("New Material 0.json", R"({"color":[1,0.5,0.25]})");
    write("New Material 1.json", R"({"color":"red"})");
    write("New Material 2.json", R"({"color":[2,0,-1,0.5]})");
    RuntimeOptions opts;
    opts.assetsDir = dir.string();
    Runtime rt(opts);
    Debug::SetEcho(false);

    auto m0 = LoadMaterial("CoinMaterials/New Material 0");
    // A colour of three numbers gets alpha 1, and the material's name is the last part of the
    // path, without the extension.
    EXPECT_EQ(m0->color, (Color{1, 0.5f, 0.25f, 1}));
    EXPECT_EQ(m0->name, "New Material 0");
    // This compares pointers: a second load gives the same object, not an equal copy.
    EXPECT_EQ(LoadMaterial("CoinMaterials/New Material 0"), m0);  // shared

    // The baseline for the log: the malformed, missing and out-of-range loads must add at least
    // three lines between them.
    const int before = static_cast<int>(Debug::Lines().size());
    EXPECT_EQ(LoadMaterial("CoinMaterials/New Material 1")->color, Color{});  // malformed: white
    EXPECT_EQ(LoadMaterial("CoinMaterials/Missing")->color, Color{});
    EXPECT_EQ(LoadMaterial("CoinMaterials/New Material 2")->color, (Color{1, 0, 0, 0.5f}));  // clamped
    EXPECT_GE(static_cast<int>(Debug::Lines().size()) - before, 3);
    Debug::SetEcho(true);
    // The checks above are all EXPECT, which carries on after a failure, so a failed one still
    // reaches the echo reset and this cleanup.
    fs::remove_all(dir);
}
