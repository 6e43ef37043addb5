// `coinstack --bench-frames N`: what a frame costs in the window.
//
// The game comes up, a tap starts play and the tutorial is set aside (the
// usual HUD). Then N frames of each phase, unpaced, every frame 1/30 s of game
// time, the phases of a group taking turns (so a machine whose load changes
// weighs on them alike):
//   game board   the game's own board with every cell holding a stack (filled
//                through the game's `set-cell` command; skipped without a board)
//   full board   a 10 × 10 board in its place, built of the same parts as the
//                game's (tiles, coins with their value on both faces, spinning
//                rings, a path line, a burst every second), with the game's HUD
//   redrawn      the full board with the still layer off: every instance drawn
//                every frame (what a frame costs while everything moves)
//   empty frame  the same scene with the 3D left out: clear, HUD, swap (in
//                both groups: game board + empty; full + redrawn + empty)
// For each: median and 95th percentile of the whole frame, of the update
// (Runtime::Frame) and of the render (scene walk, GL, UI, swap), as the
// window's own frame (WindowApp::Step, unpaced) reports them. Then the
// resident memory from /proc/self/status.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>

#include "app/stop_signals.h"
#include "app/window/gl.h"
#include "app/window/window_app.h"
#include "engine/render/render.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"

namespace window {

namespace {

// ============================================================ figures

struct Series {
    std::vector<double> frame, update, render;
    int redrawn = 0, stillRedrawn = 0;  // frames that drew every instance / redrew the still layer
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i] * 1000.0;
}

void Print(const char* name, const Series& s) {
    std::printf("%-12s frame median %6.2f ms  p95 %6.2f ms | update median %6.2f  p95 %6.2f | render median %6.2f  "
                "p95 %6.2f | %d all drawn, %d still-layer redraws\n",
                name, Percentile(s.frame, 0.5), Percentile(s.frame, 0.95), Percentile(s.update, 0.5),
                Percentile(s.update, 0.95), Percentile(s.render, 0.5), Percentile(s.render, 0.95), s.redrawn,
                s.stillRedrawn);
}

// VmRSS / VmHWM in MB.
double StatusMB(const char* key) {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind(key, 0) == 0) {
            std::istringstream in(line.substr(std::string(key).size()));
            double kb = 0;
            in >> kb;
            return kb / 1024.0;
        }
    return 0;
}

// How a phase is drawn: the 3D on or off, the still layer on or off.
struct Phase {
    bool scene = true, caching = true;
    Series s;
    Renderer::Stats last;
};

// Measures the phases in turns of kBlock frames (the first kSettle of each
// turn not counted: the still layer settles after a switch), until each has
// `frames` samples, so that a machine whose load changes meanwhile weighs on
// every phase alike.
void Measure(WindowApp& app, std::vector<Phase*> phases, int frames) {
    constexpr int kBlock = 40, kSettle = 12;
    bool running = true;
    for (int done = 0; done < frames && running;) {
        const int n = std::min(kBlock - kSettle, frames - done);
        for (Phase* p : phases) {
            app.SetDrawScene(p->scene);
            app.SetCaching(p->caching);
            StepTimes t;
            for (int i = 0; i < kSettle + n && running; ++i) {
                running = app.Step(kFixedFrames, &t);
                if (!running || i < kSettle) continue;
                p->s.update.push_back(t.update);
                p->s.render.push_back(t.render);
                p->s.frame.push_back(t.update + t.render);
                p->s.redrawn += app.renderer().stats().redrawn;
                p->s.stillRedrawn += app.renderer().stats().stillRedrawn;
                p->last = app.renderer().stats();
            }
        }
        done += n;
    }
    app.SetDrawScene(true);
    app.SetCaching(true);
}

// ============================================================ filling the game's board

// Runs one script line; false when the game does not know the command.
bool TryLine(engine::script::Context& ctx, const std::string& line) {
    return engine::script::RunLine(ctx, line, 0).exitCode == 0;
}

// Every cell of the game's board gets a stack: values 2, 4, 8 … by position,
// 2..6 coins. Returns the number of cells filled (0: the game has no board).
int FillGameBoard(engine::script::Context& ctx) {
    const nlohmann::json state = ctx.Dump();
    const auto board = state.find("board");
    if (board == state.end() || !board->is_object() || !board->contains("rows")) return 0;
    const int rows = (*board)["rows"].get<int>(), cols = (*board)["cols"].get<int>();
    int filled = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int value = 1 << (1 + (r * 3 + c * 5) % 8);
            const int amount = 2 + (r + c) % 5;
            if (TryLine(ctx, "set-cell " + std::to_string(r) + " " + std::to_string(c) + " " + std::to_string(value) +
                                 " " + std::to_string(amount)))
                ++filled;
        }
    ctx.StepFrames(60);  // the stacks settle
    return filled;
}

// ============================================================ the stand-in board

class Spin : public engine::Component {
public:
    float degreesPerSecond = 90;
    void Update() override { transform()->Rotate({0, degreesPerSecond * engine::script::kHeadlessFrameTime, 0}); }
};

class Replay : public engine::Component {
public:
    float every = 1.0f, left = 0;
    void Update() override {
        left -= engine::script::kHeadlessFrameTime;
        if (left > 0) return;
        left = every;
        if (auto* ps = gameObject()->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
};

int BuildStandInBoard(engine::Runtime& rt, float scale) {
    using namespace engine;
    const Color palette[8] = {{0.95f, 0.77f, 0.20f, 1}, {0.90f, 0.30f, 0.25f, 1}, {0.25f, 0.60f, 0.95f, 1},
                              {0.35f, 0.80f, 0.40f, 1}, {0.70f, 0.40f, 0.90f, 1}, {0.98f, 0.55f, 0.15f, 1},
                              {0.20f, 0.80f, 0.80f, 1}, {0.95f, 0.45f, 0.70f, 1}};
    int coins = 0;
    rt.Batch([&] {
        if (!Camera::main()) {
            Object* cam = Object::Create("BenchCamera");
            cam->tag = "MainCamera";
            cam->AddComponent<Camera>()->fieldOfView = 50;
            cam->transform()->SetEulerAngles({75, 0, 0});
            cam->transform()->SetPosition(-cam->GetComponent<Camera>()->forward() * 16.0f);
        }
        if (!rt.FindObjectOfType<Light>()) {
            Object* l = Object::Create("BenchLight");
            l->AddComponent<Light>()->shadows = Light::Shadows::Soft;
            l->transform()->SetEulerAngles({50, -30, 0});
        }
        Object* root = Object::Create("BenchBoard");
        root->transform()->SetLocalScale({scale, scale, scale});
        const float spacing = 1.1f;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                Object* cell = Object::Create("Cell");
                cell->transform()->SetParent(root->transform(), false);
                cell->transform()->SetLocalPosition({(static_cast<float>(c) - 4.5f) * spacing, 0,
                                                     (4.5f - static_cast<float>(r)) * spacing});
                Object* tileObj = Object::Create("Tile");
                tileObj->transform()->SetParent(cell->transform(), false);
                tileObj->transform()->SetLocalPosition({0, -0.05f, 0});
                tileObj->transform()->SetLocalScale({1, 0.1f, 1});
                auto* tile = tileObj->AddComponent<MeshRenderer>();
                tile->mesh = "cell";
                tile->SetColor({0.82f, 0.84f, 0.88f, 1});
                const int v = (r * 3 + c * 5) % 8;
                const int n = 2 + (r + c) % 5;
                for (int k = 0; k < n; ++k, ++coins) {
                    // built like the game's coin: a flattened coin shape, a value on each face
                    Object* coin = Object::Create("Coin");
                    coin->transform()->SetParent(cell->transform(), false);
                    coin->transform()->SetLocalPosition({0, 0.085f + 0.17f * static_cast<float>(k), 0});
                    Object* model = Object::Create("Model");
                    model->transform()->SetParent(coin->transform(), false);
                    model->transform()->SetLocalScale({1.2f, 1.2f, 1.2f});
                    Object* disc = Object::Create("Disc");
                    disc->transform()->SetParent(model->transform(), false);
                    disc->transform()->SetLocalScale({0.75f, 0.12f, 0.75f});
                    auto* mr = disc->AddComponent<MeshRenderer>();
                    mr->mesh = "coin";
                    mr->SetColor(palette[v]);
                    for (int face = 0; face < 2; ++face) {
                        Object* t = Object::Create(face ? "DownValue" : "TopValue");
                        t->transform()->SetParent(model->transform(), false);
                        t->transform()->SetLocalPosition({0, face ? -0.061f : 0.061f, 0});
                        t->transform()->SetLocalEulerAngles({face ? -90.0f : 90.0f, 0, 0});
                        auto* tm = t->AddComponent<TextMesh>();
                        tm->text = std::to_string(1 << (v + 1));
                        tm->characterSize = 0.3f;
                        tm->color = {1, 1, 1, 1};
                    }
                }
                if ((r * 10 + c) % 7 == 0) {
                    Object* ring = Object::Create("Ring");
                    ring->transform()->SetParent(cell->transform(), false);
                    ring->transform()->SetLocalPosition({0, 0.02f, 0});
                    ring->transform()->SetLocalScale({1.1f, 1, 1.1f});
                    auto* ringRenderer = ring->AddComponent<MeshRenderer>();
                    ringRenderer->SetColor({1, 1, 1, 1});
                    ringRenderer->castShadows = false;  // flat: its shadow would only cost
                    ring->GetComponent<MeshRenderer>()->mesh = "ring";
                    ring->AddComponent<Spin>();
                }
            }
        Object* path = Object::Create("Path");
        path->transform()->SetParent(root->transform(), false);
        auto* line = path->AddComponent<LineRenderer>();
        line->color = palette[2];
        line->SetWidth(0.18f);
        for (int i = 0; i < 5; ++i)
            line->positions.push_back({(static_cast<float>(i) - 4.5f) * spacing, 1.4f, (4.5f - static_cast<float>(i % 2)) * spacing});
        Object* burst = Object::Create("Burst");
        burst->transform()->SetParent(root->transform(), false);
        burst->transform()->SetLocalPosition({0, 1.5f, 0});
        auto* ps = burst->AddComponent<ParticleSystem>();
        ps->startColor = palette[0];
        ps->burstCount = 24;
        burst->AddComponent<Replay>();
    });
    return coins;
}

}  // namespace

// ============================================================ the run

int RunBench(WindowApp& app, int frames) {
    engine::Runtime& rt = app.runtime();
    std::ostringstream sink;
    engine::script::Context ctx(rt, sink, [&] { app.Step(kFixedFrames); });
    // the game comes up (loader scene, game scene, coins flying in), a tap
    // starts play, and the tutorial is set aside so the HUD is the usual one
    ctx.StepFrames(150);
    const std::string tap = std::to_string(app.width() / 2) + " " + std::to_string(app.height() * 15 / 100);
    TryLine(ctx, "press " + tap);
    TryLine(ctx, "release");
    TryLine(ctx, "set tutorial done");
    ctx.StepFrames(30);

    const int filled = FillGameBoard(ctx);
    Phase game, gameEmpty{false, true, {}, {}};
    if (filled > 0) Measure(app, {&game, &gameEmpty}, frames);
    // The 10 x 10 board: the stand-in in place of the game's own board.
    const bool gameCamera = engine::Camera::main() != nullptr;
    if (engine::Object* grid = rt.Find("GRID_PARENT")) grid->SetActive(false);
    const int coins = BuildStandInBoard(rt, gameCamera ? 0.85f : 1.0f);
    Phase full, redrawn{true, false, {}, {}}, empty{false, true, {}, {}};
    Measure(app, {&full, &redrawn, &empty}, frames);
    if (app.closing()) return stop_signals::ExitStatus(0);

    const char* gpu = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    std::printf("bench: %d x %d, %s, shapes drawn as %s, %d frames a phase (in turns)\n", app.width(),
                app.height(), gpu ? gpu : "?",
                app.renderer().mode() == Renderer::Mode::Shapes ? "ray-cast solids" : "meshes", frames);
    if (filled > 0) {
        std::printf("game board: %d cells filled, %d mesh instances (%d moving), %d text quads\n", filled,
                    game.last.instances, game.last.movingInstances, game.last.textQuads);
        Print("game board", game.s);
        Print("empty frame", gameEmpty.s);
    }
    std::printf("full board: 10 x 10 cells, %d coins, %d mesh instances, %d text quads; %d draw calls when redrawn\n",
                coins, full.last.instances, full.last.textQuads, redrawn.last.drawCalls);
    Print("full board", full.s);
    Print("  redrawn", redrawn.s);
    Print("empty frame", empty.s);
    const double e = Percentile(empty.s.frame, 0.5);
    std::printf("full / empty median: %.2f", e > 0 ? Percentile(full.s.frame, 0.5) / e : 0.0);
    const double ge = Percentile(gameEmpty.s.frame, 0.5);
    if (filled > 0) std::printf("; game board / empty: %.2f", ge > 0 ? Percentile(game.s.frame, 0.5) / ge : 0.0);
    std::printf("\nresident memory: %.1f MB (peak %.1f MB)\n", StatusMB("VmRSS:"), StatusMB("VmHWM:"));
    std::fflush(stdout);
    return 0;
}

}  // namespace window
