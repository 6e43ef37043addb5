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
//                every group: game board + empty; play + empty; full +
//                redrawn + empty)
// Then the game's board in play, the three cases in turns with an empty frame:
//   flight       a stack of ten cells played: the coins fly onto the last
//                cell and the board refills (from the release until input
//                opens again)
//   drag         the ten-cell path being dragged (its coins pulse)
//   hint         the board idle, a stackable region's coins pulsing
// For each: median and 95th percentile of the whole frame, of the update
// (Runtime::Frame), of the render (scene walk, GL, UI, swap) and of the
// process's CPU time in the frame (the GL driver's threads included), as the
// window's own frame (WindowApp::Step, unpaced) reports them; the play cases
// also as a ratio to their group's empty frame. Then the resident memory from
// /proc/self/status.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <functional>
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
    std::vector<double> frame, update, render, cpu;
    int redrawn = 0, stillRedrawn = 0;  // frames that drew every instance / redrew the still layer
    double redrawnShare = 0;            // summed share of the screen redrawn in full
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i] * 1000.0;
}

void Print(const char* name, const Series& s) {
    std::printf("%-12s frame median %6.2f ms  p95 %6.2f ms | update median %6.2f  p95 %6.2f | render median %6.2f  "
                "p95 %6.2f | cpu median %6.2f  p95 %6.2f | %zu frames, %d all drawn, %d still-layer redraws, "
                "%.0f %% of the screen redrawn on average\n",
                name, Percentile(s.frame, 0.5), Percentile(s.frame, 0.95), Percentile(s.update, 0.5),
                Percentile(s.update, 0.95), Percentile(s.render, 0.5), Percentile(s.render, 0.95),
                Percentile(s.cpu, 0.5), Percentile(s.cpu, 0.95), s.frame.size(), s.redrawn, s.stillRedrawn,
                s.frame.empty() ? 0.0 : 100.0 * s.redrawnShare / static_cast<double>(s.frame.size()));
}

// A case beside its group's empty frame: wall and CPU time, median and 95th
// percentile, each as a multiple of the empty frame's.
void PrintRatio(const char* name, const Series& s, const Series& empty) {
    auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    std::printf("%-12s x empty frame: wall median %5.2f  p95 %5.2f | cpu median %5.2f  p95 %5.2f\n", name,
                ratio(Percentile(s.frame, 0.5), Percentile(empty.frame, 0.5)),
                ratio(Percentile(s.frame, 0.95), Percentile(empty.frame, 0.95)),
                ratio(Percentile(s.cpu, 0.5), Percentile(empty.cpu, 0.5)),
                ratio(Percentile(s.cpu, 0.95), Percentile(empty.cpu, 0.95)));
}

// Seconds of CPU time this process has used, every thread counted.
double CpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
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

// One unpaced frame; its figures go to `into` (none: not counted).
bool StepInto(WindowApp& app, Phase* into) {
    StepTimes t;
    const double cpu0 = CpuSeconds();
    const bool running = app.Step(kFixedFrames, &t);
    const double cpu = CpuSeconds() - cpu0;
    if (!running || !into) return running;
    into->s.update.push_back(t.update);
    into->s.render.push_back(t.render);
    into->s.frame.push_back(t.update + t.render);
    into->s.cpu.push_back(cpu);
    into->s.redrawn += app.renderer().stats().redrawn;
    into->s.stillRedrawn += app.renderer().stats().stillRedrawn;
    into->s.redrawnShare += app.renderer().stats().redrawnShare;
    into->last = app.renderer().stats();
    return true;
}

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
            for (int i = 0; i < kSettle + n && running; ++i) running = StepInto(app, i < kSettle ? nullptr : p);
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

// ============================================================ the game in play

// One or two coins a cell, below the merge minimum (so the idle hint is not
// held back by a merge), the values in diagonal runs (so a stackable region
// is always there for the hint to show).
void LayPlayBoard(engine::script::Context& ctx, int rows, int cols) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            TryLine(ctx, "set-cell " + std::to_string(r) + " " + std::to_string(c) + " " +
                             std::to_string(1 + (r * 3 + c * 5) % 8) + " " + std::to_string(1 + (r + c) % 2));
}

// A path of up to ten neighbouring cells snaking through the lowest rows, each
// given two coins of one value; returns the `path` line that drags it.
std::string LayPath(engine::script::Context& ctx, int rows, int cols) {
    std::string line = "path";
    int n = 0;
    for (int r = rows - 2; r < rows && n < 10; ++r)
        for (int k = 0; k < cols && n < 10; ++k, ++n) {
            const int c = (r - (rows - 2)) % 2 == 0 ? k : cols - 1 - k;
            TryLine(ctx, "set-cell " + std::to_string(r) + " " + std::to_string(c) + " 1 2");
            line += " " + std::to_string(r) + "," + std::to_string(c);
        }
    return line;
}

bool Blocked(engine::script::Context& ctx) {
    const nlohmann::json d = ctx.Dump();
    const auto in = d.find("input");
    return in != d.end() && in->is_object() && in->value("blocked", false);
}

bool Hinting(engine::script::Context& ctx) {
    const nlohmann::json d = ctx.Dump();
    const auto h = d.find("hint");
    return h != d.end() && h->is_array() && !h->empty();
}

struct PlayCases {
    Phase flight, drag, hint, empty{false, true, {}, {}};
};

// Rounds of play until every case has `frames` samples: a ten-cell path is
// dragged (drag) and stacked (flight, until input opens again), the board is
// laid afresh, the empty frame takes its turn, and once the idle hint shows,
// its pulse is measured (hint). `recording` is where the context's frames go.
void MeasurePlay(WindowApp& app, engine::script::Context& ctx, Phase*& recording, PlayCases& pc, int frames,
                 int rows, int cols) {
    constexpr int kSettle = 12, kTurn = 40, kMaxWait = 400;
    auto step = [&](int n) {
        for (int i = 0; i < n && !app.closing(); ++i) ctx.StepFrames(1);
    };
    auto enough = [&](const Phase& p) { return static_cast<int>(p.s.frame.size()) >= frames; };
    for (int round = 0; round < 200 && !app.closing() && !(enough(pc.flight) && enough(pc.drag) && enough(pc.hint));
         ++round) {
        LayPlayBoard(ctx, rows, cols);
        const std::string path = LayPath(ctx, rows, cols);
        step(kSettle);
        recording = &pc.drag;
        TryLine(ctx, path);
        recording = &pc.flight;
        for (int i = 0; i < kMaxWait && !app.closing() && Blocked(ctx); ++i) ctx.StepFrames(1);
        recording = nullptr;
        LayPlayBoard(ctx, rows, cols);
        step(kSettle);
        app.SetDrawScene(false);
        step(kSettle);
        recording = &pc.empty;
        step(kTurn);
        recording = nullptr;
        app.SetDrawScene(true);
        for (int i = 0; i < kMaxWait && !app.closing() && !Hinting(ctx); ++i) ctx.StepFrames(1);
        if (!Hinting(ctx)) continue;
        step(kSettle);
        recording = &pc.hint;
        step(kTurn);
        recording = nullptr;
    }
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
    Phase* recording = nullptr;  // where the context's frames are counted (none: not counted)
    engine::script::Context ctx(rt, sink, [&] { StepInto(app, recording); });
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
    PlayCases play;
    const nlohmann::json state = ctx.Dump();
    const auto board = state.find("board");
    const int rows = board != state.end() && board->is_object() ? board->value("rows", 0) : 0;
    const int cols = board != state.end() && board->is_object() ? board->value("cols", 0) : 0;
    if (filled > 0 && rows >= 2 && cols >= 2) MeasurePlay(app, ctx, recording, play, frames, rows, cols);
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
    if (!play.flight.s.frame.empty()) {
        std::printf("play: the game's board, a ten-cell path dragged and stacked, the idle hint\n");
        Print("flight", play.flight.s);
        Print("drag", play.drag.s);
        Print("hint", play.hint.s);
        Print("empty frame", play.empty.s);
        PrintRatio("flight", play.flight.s, play.empty.s);
        PrintRatio("drag", play.drag.s, play.empty.s);
        PrintRatio("hint", play.hint.s, play.empty.s);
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
