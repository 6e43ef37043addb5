// Cost of one engine frame with a busy scene, the heap traffic of starting
// tweens and delayed calls once the pools are warm, and reading a wide JSON object.
//
// This file replaces the global operator new/delete of coinstack_bench with
// counting versions (malloc underneath), so every benchmark can report the
// allocations it made. Only one bench file may do this.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <string>

#include "engine/core/json_limits.h"
#include "engine/loop/runtime.h"
#include "engine/tween/tween.h"

// ============================================================ allocation counter

namespace {
long g_allocations = 0;

void* CountedAlloc(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* CountedAlignedAlloc(std::size_t n, std::align_val_t al) {
    ++g_allocations;
    const auto a = static_cast<std::size_t>(al);
    if (void* p = std::aligned_alloc(a, (n + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return CountedAlloc(n); }
void* operator new[](std::size_t n) { return CountedAlloc(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    ++g_allocations;
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return CountedAlignedAlloc(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return CountedAlignedAlloc(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

using namespace engine;
using namespace engine::tween;

// ============================================================ the busy frame

namespace {

// Three small components with trivial per-frame hooks.
struct Spinner : Component {
    float angle = 0;
    void Update() override { angle += 1; }
};
struct Counter : Component {
    int frames = 0;
    void Update() override { ++frames; }
};
struct Follower : Component {
    float lag = 0;
    void LateUpdate() override { lag *= 0.5f; }
};

/// 1,000 objects with 3 components each, and `tweens` endless tweens on them:
/// moves, scales and value tweens in equal parts.
std::vector<Object*> BuildBusyScene(std::vector<float>& values, int tweens) {
    std::vector<Object*> objects;
    objects.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::Create("obj");
        o->transform()->SetPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
        o->AddComponent<Spinner>();
        o->AddComponent<Counter>();
        o->AddComponent<Follower>();
        objects.push_back(o);
    }
    values.assign(200, 0.0f);
    for (int i = 0; i < tweens; ++i) {
        Transform* t = objects[static_cast<size_t>(i)]->transform();
        switch (i % 3) {
            case 0: DOMove(t, t->position() + Vec3(0, 2, 0), 1.5f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: DOScale(t, 1.4f, 0.8f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine); break;
            default: {
                float* v = &values[static_cast<size_t>(i) % values.size()];
                To([v] { return *v; }, [v](float x) { *v = x; }, 10.0f, 2.0f).SetLoops(-1, LoopType::Restart);
                break;
            }
        }
    }
    return objects;
}

}  // namespace

static void BM_FrameBusyScene(benchmark::State& state) {
    Runtime rt;
    std::vector<float> values;
    BuildBusyScene(values, static_cast<int>(state.range(0)));
    for (int i = 0; i < 3; ++i) rt.Frame(1.0f / 30);  // Start hooks, first tween steps
    const long before = g_allocations;
    for (auto _ : state) rt.Frame(1.0f / 30);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations()));
    state.counters["tweens"] = ActiveCount();
}
// Arg: running tweens (500 is the target load; 0 shows the hooks alone).
BENCHMARK(BM_FrameBusyScene)->Arg(500)->Arg(0)->Unit(benchmark::kMicrosecond);

// Kill(transform) among 500 running tweens, then a new move on it (the usual
// "stop what this coin was doing" step).
static void BM_KillByTargetAmong500(benchmark::State& state) {
    Runtime rt;
    std::vector<float> values;
    std::vector<Object*> objects = BuildBusyScene(values, 500);
    rt.Frame(1.0f / 30);
    size_t i = 0;
    for (auto _ : state) {
        Transform* t = objects[i % 500]->transform();
        benchmark::DoNotOptimize(Kill(t));
        DOMove(t, {0, 1, 0}, 1).SetLoops(-1, LoopType::Yoyo);
        if (++i % 64 == 0) rt.Frame(1.0f / 30);  // recycles
    }
}
BENCHMARK(BM_KillByTargetAmong500);

// ============================================================ starting tweens, warm pools

static void BM_StartTweenAndDelayedCallWarm(benchmark::State& state) {
    Runtime rt;
    Object* o = Object::Create("o");
    Transform* t = o->transform();
    int fired = 0;
    // Warm the pool and its lists past what the loop below keeps alive.
    for (int i = 0; i < 64; ++i) {
        DOMove(t, {1, 2, 3}, 1).OnComplete([&fired] { ++fired; });
        DelayedCall(1, [&fired] { ++fired; }, true, o);
    }
    KillAll();
    rt.Frame(1.0f / 30);
    long counted = 0;
    for (auto _ : state) {
        const long before = g_allocations;
        Tween move = DOMove(t, {1, 2, 3}, 0.5f)
                         .SetEase(Ease::OutBack)
                         .SetLoops(2, LoopType::Yoyo)
                         .OnComplete([&fired, t] { fired += t != nullptr; });
        Tween call = DelayedCall(0.3f, [&fired, o] { fired += o != nullptr; }, true, o);
        counted += g_allocations - before;
        benchmark::DoNotOptimize(move);
        benchmark::DoNotOptimize(call);
        move.Kill();
        call.Kill();
        rt.Frame(1.0f / 30);  // recycles the killed slots
    }
    state.counters["allocs_per_start"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartTweenAndDelayedCallWarm);

// ============================================================ reading a wide JSON object

// An ordered document of one object with N members, as `save import` reads it.
// Each member is appended through a hash index, never found by a walk of those
// before it, so ten times the members cost about ten times the time (a little
// more per member for the larger index out of cache), not a hundred times.
static void BM_ParseOrderedJsonWideObject(benchmark::State& state) {
    const long n = state.range(0);
    std::string text = "{";
    for (long i = 0; i < n; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    engine::JsonLimits limits;
    limits.maxBytes = text.size();
    for (auto _ : state) {
        std::string why;
        benchmark::DoNotOptimize(engine::ParseBoundedOrderedJson(text, limits, why));
    }
    state.counters["ns_per_member"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParseOrderedJsonWideObject)->Arg(20'000)->Arg(200'000)->Unit(benchmark::kMillisecond);
