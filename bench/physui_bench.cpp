// Costs of the per-frame queries: a board ray cast, a trigger step, a UI ray cast.
#include <benchmark/benchmark.h>

#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

using namespace engine;

namespace {
// A 7 x 7 board: one box per cell, 6 coins (boxes) stacked on each.
void BuildBoard() {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            // Cell centres run from 0 to 7.2 on x and z (6 * 1.2), the span the camera and the
            // moving trigger below are placed against.
            Object* cell = Object::Create("cell");
            cell->transform()->SetPosition({c * 1.2f, 0, r * 1.2f});
            cell->AddComponent<BoxCollider>()->size = {1, 0.1f, 1};
            for (int k = 0; k < 6; ++k) {
                Object* coin = Object::Create("coin");
                // Layer 8 is what the mask 1 << 8 in BM_BoardRaycast selects; change both together
                // or the ray no longer looks for coins.
                coin->layer = 8;
                coin->transform()->SetParent(cell->transform(), false);
                coin->transform()->SetLocalPosition({0, 0.1f + 0.12f * k, 0});
                // Spheres 0.8 across sit only 0.12 apart, so those of one stack overlap, while
                // neighbouring stacks, 1.2 apart, do not touch.
                coin->AddComponent<SphereCollider>()->radius = 0.4f;
            }
        }
}
}  // namespace

static void BM_BoardRaycast(benchmark::State& state) {
    Runtime rt;
    BuildBoard();
    Object* camObj = Object::Create("cam");
    // x = 3.6 is the middle column (3 * 1.2).
    camObj->transform()->SetPosition({3.6f, 12, -4});
    camObj->transform()->SetEulerAngles({60, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    float x = 300;
    for (auto _ : state) {
        RaycastHit hit;
        benchmark::DoNotOptimize(Physics::Raycast(cam->ScreenPointToRay({x, 900, 0}), hit, INFINITY, 1 << 8));
        // Sweeps the ray over 73 screen positions, 300, 307, ... 804, then starts again; 804 is
        // still cast because the limit is tested before the step.
        x = x > 800 ? 300 : x + 7;
    }
}
BENCHMARK(BM_BoardRaycast);

static void BM_TriggerStep(benchmark::State& state) {
    Runtime rt;
    BuildBoard();
    Object* marker = Object::Create("marker");
    marker->AddComponent<SphereCollider>()->isTrigger = true;
    auto& ps = rt.Get<PhysicsSystem>();
    float t = 0;
    for (auto _ : state) {
        // Circles the point (3, 3) at radius 3, so x and z stay within 0 to 6, over the board. A
        // lap takes about 126 steps (2π / 0.05), and the trigger's overlaps change along the way.
        marker->transform()->SetPosition({3 + 3 * std::sin(t), 0, 3 + 3 * std::cos(t)});
        // Called directly instead of through rt.Frame, so the timing covers the physics step and
        // the marker's move, not a whole frame.
        ps.OnFixedStep();
        t += 0.05f;
    }
}
BENCHMARK(BM_TriggerStep);

namespace {
// A HUD of 20 panels with 10 buttons (image + label) each.
void BuildHud() {
    Object* c = Object::Create("Canvas");
    c->AddComponent<Canvas>();
    for (int p = 0; p < 20; ++p) {
        Object* panel = Object::Create("panel");
        panel->transform()->SetParent(c->transform(), false);
        auto* pr = panel->AddComponent<RectTransform>();
        // Rows run from -900 to 810; a pitch of 90 with height 80 leaves gaps of 10.
        pr->anchoredPosition = {0, -900 + p * 90.0f};
        pr->sizeDelta = {1000, 80};
        for (int b = 0; b < 10; ++b) {
            Object* btn = Object::Create("button");
            btn->transform()->SetParent(panel->transform(), false);
            auto* br = btn->AddComponent<RectTransform>();
            br->anchoredPosition = {-450 + b * 100.0f, 0};
            br->sizeDelta = {90, 70};
            btn->AddComponent<Image>();
            btn->AddComponent<Button>();
            Object* label = Object::Create("label");
            label->transform()->SetParent(btn->transform(), false);
            label->AddComponent<RectTransform>();
            // Labels opt out of ray casts, which leaves the 200 button images as targets.
            label->AddComponent<Text>()->raycastTarget = false;
        }
    }
}
}  // namespace

static void BM_UiRaycast(benchmark::State& state) {
    Runtime rt;
    BuildHud();
    float y = 100;
    for (auto _ : state) {
        benchmark::DoNotOptimize(UI::RaycastAll({540, y}));
        // Steps 100, 113, ... 1803, then wraps, so successive casts differ in height.
        y = y > 1800 ? 100 : y + 13;
    }
}
BENCHMARK(BM_UiRaycast);

static void BM_UiSyncLayout(benchmark::State& state) {
    Runtime rt;
    BuildHud();
    // Nothing moves between calls, so this is the cost of syncing an unchanged HUD.
    for (auto _ : state) UI::SyncLayout();
}
BENCHMARK(BM_UiSyncLayout);
