// Tween engine: the pool, the per-frame step, sequences, the makers and the
// runtime hooks.
//
// Sections, in the order things happen to a tween:
//   eases · entries and the pool · start values and applying · stepping a
//   top-level tween · sequences · the subsystem (frame, kills, scene hooks) ·
//   handles · makers · global control.
//
// Every tween, sequence, sequence callback and delayed call is an Entry in a
// chunked pool (entries never move, so a reference stays valid while callbacks
// start new tweens). A handle is (slot index, generation); generations come
// from one process-wide counter, so a handle from an earlier runtime or a
// recycled slot never matches. Killed entries are only marked; their slots are
// recycled (callables destroyed, lists cleared but keeping their capacity) at
// the start and end of the tween phase, never while a list is being walked.
#include "engine/tween/tween.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "engine/loop/random.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"

#if __has_include("engine/storage/log.h")
#include "engine/storage/log.h"
#define COINSTACK_TWEEN_HAS_LOG 1
#endif

namespace engine::tween {

// ============================================================ eases

namespace {

constexpr float kPi = 3.14159265358979f;

float OutBounce(float t) {
    constexpr float n1 = 7.5625f, d1 = 2.75f;
    if (t < 1 / d1) return n1 * t * t;
    if (t < 2 / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

float Evaluate(Ease e, float t) {
    constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
    constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
    switch (e) {
        case Ease::Unset:
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine: return std::sin(t * kPi / 2);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1 - std::pow(1 - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
        case Ease::InExpo: return t <= 0 ? 0 : std::pow(2.0f, 10 * t - 10);
        case Ease::OutExpo: return t >= 1 ? 1 : 1 - std::pow(2.0f, -10 * t);
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
        case Ease::InBack: return c3 * t * t * t - c1 * t * t;
        case Ease::OutBack: return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        case Ease::InOutBack:
            return t < 0.5f ? (std::pow(2 * t, 2.0f) * ((c2 + 1) * 2 * t - c2)) / 2
                            : (std::pow(2 * t - 2, 2.0f) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
        case Ease::InElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
        case Ease::OutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
        case Ease::InOutElastic:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                            : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    return t;
}

constexpr std::string_view kEaseNames[] = {
    "Unset",     "Linear",     "InSine",      "OutSine",   "InOutSine",  "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",    "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart",
    "InExpo",    "OutExpo",    "InOutExpo",   "InBack",    "OutBack",    "InOutBack", "InElastic",
    "OutElastic", "InOutElastic", "InBounce", "OutBounce",  "InOutBounce"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void LogLine(const std::string& line) {
#ifdef COINSTACK_TWEEN_HAS_LOG
    Debug::LogWarning(line);
#else
    std::fprintf(stderr, "%s\n", line.c_str());
#endif
}

}  // namespace

Ease EaseFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kEaseNames); ++i)
        if (EqualsNoCase(name, kEaseNames[i])) return static_cast<Ease>(i);
    LogLine("Unknown ease \"" + std::string(name) + "\", using the default ease");
    return Ease::Unset;
}

std::string_view EaseName(Ease e) {
    const auto i = static_cast<size_t>(e);
    return i < std::size(kEaseNames) ? kEaseNames[i] : "Unset";
}

float EaseValue(Ease e, float t) {
    if (!(t > 0)) t = 0;  // NaN reads as 0
    if (t > 1) t = 1;
    if (e == Ease::Unset) e = DefaultEase();
    return Evaluate(e, t);
}

// ============================================================ entries and the pool

namespace {

enum class Kind : std::uint8_t {
    Float, Int, Vec2, Vec3, Color,      // through a getter/setter
    Move, LocalMove, MoveAxis, LocalMoveAxis, Rotate, LocalRotate, Scale,
    Shake,                              // transform (local position) or getter/setter
    Sequence, Callback, Delayed
};

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
constexpr std::uint32_t kChunkShift = 6;
constexpr std::uint32_t kChunk = 1u << kChunkShift;

std::uint32_t g_nextGen = 0;
std::uint32_t NextGen() {
    if (++g_nextGen == 0) ++g_nextGen;
    return g_nextGen;
}

template <class T>
struct Access2 {
    Getter<T> get;
    Setter<T> set;
};
using Accessors = std::variant<std::monostate, Access2<float>, Access2<int>, Access2<Vec2>, Access2<Vec3>,
                               Access2<Color>>;

/// One item of a sequence's timeline.
struct Child {
    std::uint32_t index;
    std::uint32_t gen;
    float at;     // seconds from the sequence start
    float total;  // seconds it lasts (all its loops)
};

/// A shake is a path of offsets; `end` is when (seconds into the shake) it reaches `to`.
struct ShakeStep {
    Vec3 to;
    float end;
};

/// Plain per-tween settings and state; reset in one assignment on reuse.
struct State {
    Kind kind = Kind::Float;
    bool alive = false;
    bool started = false;    // start values read
    bool playFired = false;  // OnPlay fired since the start (or last Restart)
    bool paused = false;
    bool complete = false;   // as a sequence child: at its end in the current pass
    bool relative = false;
    bool ignoreTimeScale = false;
    bool delayedList = false;  // lives in the delayed-call list
    bool customTarget = false; // SetTarget was called
    bool rewindPending = false; // sequences: a Restart loop began exactly at a step's end
    bool planar = false;
    bool snapping = false;
    bool fadeOut = true;
    std::uint8_t axis = 0;
    RotateMode rotateMode = RotateMode::Fast;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int loops = 1;
    int completedLoops = 0;
    int sceneHandle = 0;
    int vibrato = 10;
    long createdFrame = 0;
    std::uint32_t parent = kNone;
    std::uint32_t epoch = 0;  // bumped by Restart/Complete: pending steps stop
    float duration = 0;       // one loop (a sequence: its timeline)
    float delay = 0;
    float delayElapsed = 0;
    float position = 0;       // seconds into the current loop
    float seqTime = 0;        // sequences: timeline clock after the last step
    float lastInsert = 0;     // sequences: where the last item went (for Join)
    float strength = 1;
    float randomness = 90;
    const void* target = nullptr;
    Object* link = nullptr;
    Transform* transform = nullptr;
    Vec4 start{0}, end{0}, change{0};
    Quat startQ{1, 0, 0, 0};
};

struct Entry : State {
    std::uint32_t gen = 0;
    std::uint32_t self = 0;
    Accessors acc;
    Fn onComplete, onUpdate, onPlay, onStepComplete;
    Fn call;  // delayed calls and sequence callbacks
    std::vector<Child> children;
    std::vector<ShakeStep> shake;
};

Runtime* g_cacheRt = nullptr;
TweenManager::Impl* g_cacheImpl = nullptr;

}  // namespace

struct TweenManager::Impl {
    Ease defaultEase = Ease::OutQuad;
    Runtime* rt = nullptr;
    std::vector<std::unique_ptr<Entry[]>> chunks;
    std::uint32_t count = 0;                // slots made
    int live = 0;                           // alive entries (any kind)
    int customTargets = 0;                  // alive entries with SetTarget
    std::vector<std::uint32_t> freeList;
    std::vector<std::uint32_t> roots;       // top-level tweens and sequences, creation order
    std::vector<std::uint32_t> delayed;     // delayed calls, creation order
    std::vector<std::uint32_t> pendingFree; // killed, not yet recycled
    /// Per slot, what kills may look for (dense, so scans stay cheap); null when dead.
    struct Keys {
        const void* target = nullptr;
        const void* link = nullptr;
        const void* transform = nullptr;
    };
    std::vector<Keys> keys;
    bool listsDirty = false;
    int walking = 0;  // > 0 while a list is walked or a handle call runs user code: no recycling then

    struct Walk {
        Impl& m;
        explicit Walk(Impl& im) : m(im) { ++m.walking; }
        ~Walk() { --m.walking; }
    };

    Entry& At(std::uint32_t i) { return chunks[i >> kChunkShift][i & (kChunk - 1)]; }
    Entry* Find(std::uint32_t i, std::uint32_t gen) {
        if (gen == 0 || i >= count) return nullptr;
        Entry& e = At(i);
        return (e.alive && e.gen == gen) ? &e : nullptr;
    }
    static bool Same(const Entry& e, std::uint32_t gen, std::uint32_t epoch) {
        return e.alive && e.gen == gen && e.epoch == epoch;
    }

    void Grow() {
        chunks.push_back(std::make_unique<Entry[]>(kChunk));
        keys.resize(keys.size() + kChunk);
        for (std::uint32_t k = 0; k < kChunk; ++k) chunks.back()[k].self = count + k;
    }

    std::uint32_t Alloc(Kind kind, bool delayedCall) {
        if (freeList.empty() && walking == 0) Reclaim();
        std::uint32_t idx;
        if (!freeList.empty()) {
            idx = freeList.back();
            freeList.pop_back();
        } else {
            if ((count & (kChunk - 1)) == 0) Grow();
            idx = count++;
        }
        Entry& e = At(idx);
        static_cast<State&>(e) = State{};
        e.gen = NextGen();
        e.alive = true;
        e.kind = kind;
        e.ease = kind == Kind::Sequence ? Ease::Linear : defaultEase;
        e.ignoreTimeScale = delayedCall;
        e.delayedList = delayedCall;
        e.sceneHandle = rt ? rt->sceneHandle() : 0;
        e.createdFrame = rt ? rt->time().frameCount : 0;
        ++live;
        keys[idx] = Keys{};
        (delayedCall ? delayed : roots).push_back(idx);
        return idx;
    }

    /// Marks dead (no callbacks); children of a sequence die with it.
    void KillEntry(std::uint32_t idx) {
        Entry& e = At(idx);
        if (!e.alive) return;
        e.alive = false;
        --live;
        keys[idx] = Keys{};
        if (e.customTarget) --customTargets;
        pendingFree.push_back(idx);
        listsDirty = true;
        if (e.kind == Kind::Sequence)
            for (const Child& c : e.children)
                if (Find(c.index, c.gen)) KillEntry(c.index);
    }

    /// Recycles killed slots and drops dead or nested entries from the lists.
    void Reclaim() {
        if (walking > 0 || !listsDirty) return;
        // Destroying callables may run arbitrary destructors: walk by index.
        for (size_t i = 0; i < pendingFree.size(); ++i) {
            Entry& e = At(pendingFree[i]);
            e.onComplete.reset();
            e.onUpdate.reset();
            e.onPlay.reset();
            e.onStepComplete.reset();
            e.call.reset();
            e.acc.emplace<std::monostate>();
            e.children.clear();
            e.shake.clear();
            e.target = nullptr;
            e.link = nullptr;
            e.transform = nullptr;
            freeList.push_back(pendingFree[i]);
        }
        pendingFree.clear();
        auto gone = [this](std::uint32_t i) {
            const Entry& e = At(i);
            return !e.alive || e.parent != kNone;
        };
        roots.erase(std::remove_if(roots.begin(), roots.end(), gone), roots.end());
        delayed.erase(std::remove_if(delayed.begin(), delayed.end(), gone), delayed.end());
        listsDirty = false;
    }

    // Calls one callback. The callable is moved out while it runs, so it may
    // kill, restart or re-arm its own tween safely.
    void Fire(Entry& e, Fn Entry::*slot) {
        if (!(e.*slot)) return;
        Fn f = std::move(e.*slot);
        const std::uint32_t gen = e.gen;
        f();
        if (e.alive && e.gen == gen && !(e.*slot)) e.*slot = std::move(f);
    }

    void Startup(Entry& e);
    void Apply(Entry& e);
    void ApplyShake(Entry& e, float time);
    void Render(Entry& e, bool callbacks);
    void StepRoot(Entry& e, float dt);
    void Advance(Entry& e, float dt);
    void Finish(Entry& e, bool fireUpdate);
    void CompleteEntry(Entry& e);
    void RestartEntry(Entry& e);
    bool LoopsForwardTo(Entry& c, int k, float pos, bool callbacks);
    void SeqGoto(Entry& s, float time, bool callbacks);
    void SeqRewind(Entry& s);
    void ChildForward(Entry& c, float t, float total, bool callbacks);
    void ChildBackward(Entry& c, float t, bool callbacks);
    void AddChild(Entry& s, std::uint32_t ci, float at);
    void WalkList(std::vector<std::uint32_t>& list, long frame, float dtScaled, float dtUnscaled);
};

namespace {

TweenManager::Impl* Mgr() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    if (rt == g_cacheRt && g_cacheImpl) return g_cacheImpl;
    TweenManager::Impl& m = rt->Get<TweenManager>().impl();
    m.rt = rt;
    g_cacheRt = rt;
    g_cacheImpl = &m;
    return &m;
}

float SafeDuration(float d) { return d > 0 && std::isfinite(d) ? d : 0; }

}  // namespace

// ============================================================ start values and applying

namespace {

Vec4 Read(const Entry& e) {
    return std::visit(
        [](const auto& a) -> Vec4 {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, std::monostate>) {
                return Vec4(0);
            } else {
                const auto v = a.get();
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, float>) return Vec4(v, 0, 0, 0);
                if constexpr (std::is_same_v<T, int>) return Vec4(static_cast<float>(v), 0, 0, 0);
                if constexpr (std::is_same_v<T, Vec2>) return Vec4(v.x, v.y, 0, 0);
                if constexpr (std::is_same_v<T, Vec3>) return Vec4(v, 0);
                if constexpr (std::is_same_v<T, Color>) return Vec4(v.r, v.g, v.b, v.a);
            }
        },
        e.acc);
}

void Write(const Entry& e, const Vec4& v) {
    switch (e.acc.index()) {
        case 1: std::get<1>(e.acc).set(v.x); break;
        case 2: std::get<2>(e.acc).set(static_cast<int>(std::lround(v.x))); break;
        case 3: std::get<3>(e.acc).set(Vec2(v.x, v.y)); break;
        case 4: std::get<4>(e.acc).set(Vec3(v)); break;
        case 5: std::get<5>(e.acc).set(Color{v.x, v.y, v.z, v.w}); break;
        default: break;
    }
}

/// Shortest signed turn (degrees) from a to b, in (-180, 180].
float ShortestTurn(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

void TweenManager::Impl::Startup(Entry& e) {
    Transform* t = e.transform;
    switch (e.kind) {
        case Kind::Float: case Kind::Int: case Kind::Vec2: case Kind::Vec3: case Kind::Color:
            e.start = Read(e);
            break;
        case Kind::Move: e.start = Vec4(t->position(), 0); break;
        case Kind::LocalMove: e.start = Vec4(t->localPosition(), 0); break;
        case Kind::MoveAxis: e.start = Vec4(t->position()[e.axis], 0, 0, 0); break;
        case Kind::LocalMoveAxis: e.start = Vec4(t->localPosition()[e.axis], 0, 0, 0); break;
        case Kind::Scale: e.start = Vec4(t->localScale(), 0); break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            e.startQ = e.kind == Kind::Rotate ? t->rotation() : t->localRotation();
            e.start = Vec4(EulerFromQuat(e.startQ), 0);
            break;
        }
        case Kind::Shake: {
            e.start = t ? Vec4(t->localPosition(), 0) : Read(e);
            // A path of points around the start, each turning from the last by
            // 180° ± randomness, shrinking when fading out; the last is the start.
            e.shake.clear();
            const int n = std::max(2, static_cast<int>(static_cast<float>(e.vibrato) * e.duration));
            float magnitude = e.strength;
            const float shrink = magnitude / static_cast<float>(n);
            float sum = 0;
            for (int i = 0; i < n; ++i) {
                const float w = e.fadeOut ? static_cast<float>(i + 1) / static_cast<float>(n)
                                          : 1.0f / static_cast<float>(n);
                sum += w;
                e.shake.push_back({Vec3(0), sum});
            }
            for (auto& s : e.shake) s.end = sum > 0 ? s.end / sum * e.duration : 0;
            float angle = Random::Range(0.0f, 360.0f);
            for (int i = 0; i < n - 1; ++i) {
                if (i > 0) angle = angle - 180 + Random::Range(-e.randomness, e.randomness);
                const float tilt = glm::radians(Random::Range(-e.randomness, e.randomness));
                const float a = glm::radians(angle);
                Vec3 p = glm::angleAxis(tilt, Vec3(0, 1, 0)) *
                         Vec3(magnitude * std::cos(a), magnitude * std::sin(a), 0);
                if (e.planar) p.z = 0;
                e.shake[static_cast<size_t>(i)].to = p;
                if (e.fadeOut) magnitude -= shrink;
            }
            return;  // no change vector
        }
        case Kind::Sequence:
        case Kind::Callback:
        case Kind::Delayed:
            return;
    }
    if (e.kind == Kind::Rotate || e.kind == Kind::LocalRotate) {
        const bool add = e.rotateMode == RotateMode::WorldAxisAdd || e.rotateMode == RotateMode::LocalAxisAdd;
        if (add || e.relative) {
            e.change = Vec4(Vec3(e.end), 0);
        } else if (e.rotateMode == RotateMode::Fast) {
            e.change = Vec4(ShortestTurn(e.start.x, e.end.x), ShortestTurn(e.start.y, e.end.y),
                            ShortestTurn(e.start.z, e.end.z), 0);
        } else {  // FastBeyond360: as given, so -180 or 720 turn that far
            e.change = Vec4(Vec3(e.end) - Vec3(e.start), 0);
        }
        return;
    }
    e.change = e.relative ? e.end : e.end - e.start;
}

void TweenManager::Impl::ApplyShake(Entry& e, float time) {
    if (e.shake.empty()) return;
    size_t i = 0;
    while (i + 1 < e.shake.size() && e.shake[i].end <= time) ++i;
    const float prevEnd = i > 0 ? e.shake[i - 1].end : 0;
    const Vec3 prevTo = i > 0 ? e.shake[i - 1].to : Vec3(0);
    const float span = e.shake[i].end - prevEnd;
    const float u = span > 0 ? (time - prevEnd) / span : 1;
    Vec3 p = Vec3(e.start) + glm::mix(prevTo, e.shake[i].to, EaseValue(e.ease, u));
    if (e.snapping) p = glm::round(p);
    if (e.transform)
        e.transform->SetLocalPosition(p);
    else
        Write(e, Vec4(p, 0));
}

/// Sets the target to the tween's value at (completedLoops, position).
void TweenManager::Impl::Apply(Entry& e) {
    const bool back = e.loopType == LoopType::Yoyo && (e.completedLoops & 1);
    if (e.kind == Kind::Shake) {
        ApplyShake(e, back ? e.duration - e.position : e.position);
        return;
    }
    float t = e.duration > 0 ? e.position / e.duration : 1;
    if (back) t = 1 - t;
    const float w = Evaluate(e.ease, std::clamp(t, 0.0f, 1.0f));
    Vec4 base = e.start;
    if (e.loopType == LoopType::Incremental) base += e.change * static_cast<float>(e.completedLoops);
    const Vec4 v = base + e.change * w;
    Transform* tr = e.transform;
    switch (e.kind) {
        case Kind::Float: case Kind::Int: case Kind::Vec2: case Kind::Vec3: case Kind::Color:
            Write(e, v);
            break;
        case Kind::Move: tr->SetPosition(Vec3(v)); break;
        case Kind::LocalMove: tr->SetLocalPosition(Vec3(v)); break;
        case Kind::MoveAxis: {
            Vec3 p = tr->position();
            p[e.axis] = v.x;
            tr->SetPosition(p);
            break;
        }
        case Kind::LocalMoveAxis: {
            Vec3 p = tr->localPosition();
            p[e.axis] = v.x;
            tr->SetLocalPosition(p);
            break;
        }
        case Kind::Scale: tr->SetLocalScale(Vec3(v)); break;
        case Kind::Rotate:
        case Kind::LocalRotate: {
            Quat q;
            const Vec3 delta = Vec3(v - e.start);
            if (e.rotateMode == RotateMode::WorldAxisAdd)
                q = QuatFromEuler(delta) * e.startQ;
            else if (e.rotateMode == RotateMode::LocalAxisAdd)
                q = e.startQ * QuatFromEuler(delta);
            else
                q = QuatFromEuler(Vec3(v));
            if (e.kind == Kind::Rotate)
                tr->SetRotation(q);
            else
                tr->SetLocalRotation(q);
            break;
        }
        default: break;
    }
}

/// Shows the entry at its current (completedLoops, position): a tween sets its
/// value, a sequence moves its timeline there.
void TweenManager::Impl::Render(Entry& e, bool callbacks) {
    if (e.kind == Kind::Sequence) {
        float t = e.duration > 0 ? e.position / e.duration : 1;
        if (e.loopType == LoopType::Yoyo && (e.completedLoops & 1)) t = 1 - t;
        t = std::clamp(e.ease == Ease::Linear ? t : Evaluate(e.ease, std::clamp(t, 0.0f, 1.0f)), 0.0f, 1.0f);
        SeqGoto(e, t * e.duration, callbacks);
    } else if (e.kind != Kind::Callback && e.kind != Kind::Delayed) {
        Apply(e);
    }
}

// ============================================================ stepping a top-level tween

void TweenManager::Impl::Advance(Entry& e, float dt) {
    if (e.delayElapsed < e.delay) {
        e.delayElapsed += dt;
        if (e.delayElapsed < e.delay) return;
        dt = e.delayElapsed - e.delay;  // the rest of this frame plays
        e.delayElapsed = e.delay;
    }
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    if (!e.started) {
        Startup(e);
        e.started = true;
    }
    if (!e.playFired) {
        e.playFired = true;
        Fire(e, &Entry::onPlay);
        if (!Same(e, gen, epoch) || e.paused) return;
    }
    StepRoot(e, dt);
}

void TweenManager::Impl::StepRoot(Entry& e, float dt) {
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    if (e.rewindPending) {
        e.rewindPending = false;
        SeqRewind(e);
    }
    float pos = e.position + dt;
    for (;;) {
        if (e.duration > 0 && pos < e.duration) {
            e.position = pos;
            Render(e, true);
            if (!Same(e, gen, epoch)) return;
            Fire(e, &Entry::onUpdate);
            return;
        }
        // This loop ends within the step.
        e.position = e.duration;
        Render(e, true);
        if (!Same(e, gen, epoch)) return;
        if (e.loops >= 0 && e.completedLoops + 1 >= e.loops) {
            Finish(e, true);
            return;
        }
        ++e.completedLoops;
        Fire(e, &Entry::onStepComplete);
        if (!Same(e, gen, epoch)) return;
        pos -= e.duration;
        e.position = 0;
        const bool restartSeq = e.kind == Kind::Sequence && e.loopType != LoopType::Yoyo;
        if (e.duration <= 0 || pos <= 0) {
            // Landing exactly on a loop's end shows that end (like DOTween);
            // the next loop begins with the next step. An endless zero-length
            // loop also takes one loop per frame.
            e.rewindPending = restartSeq;
            Fire(e, &Entry::onUpdate);
            return;
        }
        if (restartSeq) SeqRewind(e);
    }
}

/// The last loop ended: fire the closing callbacks, then recycle (unless a
/// callback restarted it).
void TweenManager::Impl::Finish(Entry& e, bool fireUpdate) {
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    if (fireUpdate) Fire(e, &Entry::onUpdate);
    if (Same(e, gen, epoch)) Fire(e, &Entry::onStepComplete);
    if (Same(e, gen, epoch)) Fire(e, &Entry::call);
    if (Same(e, gen, epoch)) Fire(e, &Entry::onComplete);
    if (Same(e, gen, epoch)) KillEntry(e.self);
}

void TweenManager::Impl::CompleteEntry(Entry& e) {
    if (e.parent != kNone) {  // a child: play it to its end in place, then drop it
        const float total = e.duration * static_cast<float>(std::max(e.loops, 1));
        const std::uint32_t gen = e.gen;
        ChildForward(e, total, total, true);
        if (e.alive && e.gen == gen) KillEntry(e.self);
        return;
    }
    ++e.epoch;
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    if (!e.started) {
        e.delayElapsed = e.delay;
        Startup(e);
        e.started = true;
    }
    e.completedLoops = e.loops < 0 ? e.completedLoops : std::max(e.loops, 1) - 1;
    e.position = e.duration;
    Render(e, true);
    if (Same(e, gen, epoch)) Finish(e, false);
}

void TweenManager::Impl::RestartEntry(Entry& e) {
    ++e.epoch;
    if (e.started) {
        e.completedLoops = 0;
        e.position = 0;
        if (e.kind == Kind::Sequence)
            SeqRewind(e);
        else
            Render(e, false);
    }
    e.delayElapsed = 0;
    e.paused = false;
    e.playFired = false;
    e.rewindPending = false;
}

// ============================================================ sequences
//
// A sequence's clock (seqTime) moves over its timeline; each step visits the
// children it passes. Forward, in insertion order: a child whose start has
// been reached plays to its local time (reading its start values the first
// time), and fires its callbacks; a finished child is left alone. Backward (a
// yoyo loop coming back), in reverse order: children are set back, firing only
// OnUpdate. A Restart loop first rewinds every child to its start, in reverse
// order, firing nothing. Callback items fire once per forward pass over them.

bool TweenManager::Impl::LoopsForwardTo(Entry& c, int k, float pos, bool callbacks) {
    const std::uint32_t gen = c.gen, epoch = c.epoch;
    if (c.completedLoops > k) c.completedLoops = k;
    while (c.completedLoops < k) {
        c.position = c.duration;
        Render(c, callbacks);
        if (!Same(c, gen, epoch)) return false;
        ++c.completedLoops;
        if (callbacks) Fire(c, &Entry::onStepComplete);
        if (!Same(c, gen, epoch)) return false;
        c.position = 0;
        if (c.kind == Kind::Sequence && c.loopType != LoopType::Yoyo) SeqRewind(c);
    }
    c.position = pos;
    Render(c, callbacks);
    return Same(c, gen, epoch);
}

void TweenManager::Impl::ChildForward(Entry& c, float t, float total, bool callbacks) {
    const std::uint32_t gen = c.gen, epoch = c.epoch;
    if (!c.started) {
        Startup(c);
        c.started = true;
        if (callbacks) {
            Fire(c, &Entry::onPlay);
            if (!Same(c, gen, epoch)) return;
        }
    }
    const int lastLoop = std::max(c.loops, 1) - 1;
    if (c.duration <= 0 || t >= total) {
        if (!LoopsForwardTo(c, lastLoop, c.duration, callbacks)) return;
        c.complete = true;
        if (!callbacks) return;
        Fire(c, &Entry::onUpdate);
        if (Same(c, gen, epoch)) Fire(c, &Entry::onStepComplete);
        if (Same(c, gen, epoch)) Fire(c, &Entry::call);
        if (Same(c, gen, epoch)) Fire(c, &Entry::onComplete);
        return;
    }
    int k = std::min(static_cast<int>(t / c.duration), lastLoop);
    float pos = std::min(t - static_cast<float>(k) * c.duration, c.duration);
    if (k > 0 && pos <= 0) {  // exactly on a loop's end: show that end
        --k;
        pos = c.duration;
    }
    if (!LoopsForwardTo(c, k, pos, callbacks)) return;
    if (callbacks) Fire(c, &Entry::onUpdate);
}

void TweenManager::Impl::ChildBackward(Entry& c, float t, bool callbacks) {
    int k = 0;
    float pos = 0;
    if (c.duration > 0) {
        k = std::min(static_cast<int>(t / c.duration), std::max(c.loops, 1) - 1);
        pos = std::min(t - static_cast<float>(k) * c.duration, c.duration);
        if (k > 0 && pos <= 0) {
            --k;
            pos = c.duration;
        }
    }
    c.completedLoops = k;
    c.position = pos;
    c.complete = false;
    const std::uint32_t gen = c.gen, epoch = c.epoch;
    Render(c, callbacks);
    if (callbacks && Same(c, gen, epoch)) Fire(c, &Entry::onUpdate);
}

void TweenManager::Impl::SeqRewind(Entry& s) {
    for (size_t i = s.children.size(); i-- > 0;) {
        const Child ch = s.children[i];
        Entry* c = Find(ch.index, ch.gen);
        if (!c || !c->started) continue;
        c->completedLoops = 0;
        c->position = 0;
        c->complete = false;
        if (c->kind == Kind::Sequence)
            SeqRewind(*c);
        else
            Render(*c, false);
    }
    s.seqTime = 0;
}

void TweenManager::Impl::SeqGoto(Entry& s, float time, bool callbacks) {
    const std::uint32_t gen = s.gen, epoch = s.epoch;
    const float prev = s.seqTime;
    s.seqTime = time;
    if (time >= prev) {
        for (size_t i = 0; i < s.children.size(); ++i) {
            const Child ch = s.children[i];  // a copy: callbacks may add items
            if (time < ch.at) continue;
            Entry* c = Find(ch.index, ch.gen);
            if (!c || (c->started && c->complete)) continue;
            float local = std::min(time - ch.at, ch.total);
            // Float sums of start and length can end a hair short of an item's end
            // (1.3f - 1.0f < 0.3f): within that rounding the item has ended.
            if (ch.total - local <= 1e-5f * std::max(1.0f, ch.total)) local = ch.total;
            ChildForward(*c, local, ch.total, callbacks);
            if (!Same(s, gen, epoch)) return;
        }
    } else {
        for (size_t i = s.children.size(); i-- > 0;) {
            const Child ch = s.children[i];
            Entry* c = Find(ch.index, ch.gen);
            if (!c || !c->started) continue;
            const float local = time - ch.at;
            const float now = c->complete ? ch.total
                                          : static_cast<float>(c->completedLoops) * c->duration + c->position;
            if (c->complete ? !(local < ch.total || (ch.total <= 0 && local < 0)) : !(local < now)) continue;
            ChildBackward(*c, std::max(local, 0.0f), callbacks);
            if (!Same(s, gen, epoch)) return;
        }
    }
}

void TweenManager::Impl::AddChild(Entry& s, std::uint32_t ci, float at) {
    Entry& c = At(ci);
    if (c.loops < 0) c.loops = 1;  // an endless child would never let the sequence end
    const float total = c.duration * static_cast<float>(std::max(c.loops, 1));
    const float start = std::max(at, 0.0f) + c.delay;
    c.delay = 0;
    c.delayElapsed = 0;
    c.parent = s.self;
    c.paused = false;
    listsDirty = true;
    s.children.push_back({ci, c.gen, start, total});
    s.lastInsert = std::max(at, 0.0f);
    s.duration = std::max(s.duration, start + total);
}

// ============================================================ the subsystem

void TweenManager::Impl::WalkList(std::vector<std::uint32_t>& list, long frame, float dtScaled, float dtUnscaled) {
    // Entries added during the walk (beyond n) wait for the next frame; so do
    // entries made earlier in this frame (createdFrame).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = At(list[i]);
        if (!e.alive || e.parent != kNone || e.paused || e.createdFrame == frame) continue;
        Advance(e, e.ignoreTimeScale ? dtUnscaled : dtScaled);
    }
}

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}

TweenManager::~TweenManager() {
    if (g_cacheImpl == impl_.get()) {
        g_cacheImpl = nullptr;
        g_cacheRt = nullptr;
    }
}

void TweenManager::OnFrame() {
    Impl& m = *impl_;
    m.rt = &Runtime::Current();
    m.Reclaim();
    const TimeState& time = m.rt->time();
    {
        Impl::Walk w(m);
        m.WalkList(m.roots, time.frameCount, time.deltaTime, time.unscaledDeltaTime);
        m.WalkList(m.delayed, time.frameCount, time.deltaTime, time.unscaledDeltaTime);
    }
    m.Reclaim();
}

void TweenManager::OnObjectDestroyed(Object* obj) {
    Impl& m = *impl_;
    if (m.live == 0 || !obj) return;
    const void* tr = obj->transform();
    for (std::uint32_t i = 0; i < m.count; ++i) {
        const Impl::Keys& k = m.keys[i];
        if (k.link == obj || k.target == tr || k.target == obj || k.transform == tr) m.KillEntry(i);
    }
}

void TweenManager::OnComponentDestroyed(Component* c) {
    Impl& m = *impl_;
    if (m.customTargets == 0) return;
    for (std::uint32_t i = 0; i < m.count; ++i)
        if (m.keys[i].target == c) m.KillEntry(i);
}

void TweenManager::OnSceneUnloading(int sceneHandle) {
    Impl& m = *impl_;
    auto persistent = [](const Entry& e) {
        if (e.link && e.link->persistent()) return true;
        return e.transform && e.transform->gameObject() && e.transform->gameObject()->persistent();
    };
    for (auto* list : {&m.roots, &m.delayed})
        for (size_t i = 0; i < list->size(); ++i) {
            Entry& e = m.At((*list)[i]);
            if (e.alive && e.parent == kNone && e.sceneHandle == sceneHandle && !persistent(e))
                m.KillEntry(e.self);
        }
}

void TweenManager::SetDefaultEase(Ease e) { impl_->defaultEase = e == Ease::Unset ? Ease::OutQuad : e; }
Ease TweenManager::defaultEase() const { return impl_->defaultEase; }

int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto* list : {&impl_->roots, &impl_->delayed})
        for (std::uint32_t i : *list) {
            const Entry& e = impl_->At(i);
            if (e.alive && e.parent == kNone) ++n;
        }
    return n;
}

int TweenManager::PoolSize() const { return static_cast<int>(impl_->count); }

void TweenManager::Reserve(int n) {
    Impl& m = *impl_;
    const auto want = static_cast<std::uint32_t>(std::max(n, 0));
    while (m.count < want) {
        if ((m.count & (kChunk - 1)) == 0) m.Grow();
        m.freeList.push_back(m.count++);
    }
    const size_t cap = m.count + kChunk;
    m.freeList.reserve(cap);
    m.pendingFree.reserve(cap);
    m.roots.reserve(cap);
    m.delayed.reserve(cap);
}

// ============================================================ handles

struct Access {
    static Tween Make(std::uint32_t idx, std::uint32_t gen) {
        Tween t;
        t.index_ = idx;
        t.gen_ = gen;
        return t;
    }
    static Sequence MakeSeq(std::uint32_t idx, std::uint32_t gen) {
        Sequence s;
        s.index_ = idx;
        s.gen_ = gen;
        return s;
    }
    static Entry* Resolve(const Tween& t, TweenManager::Impl** out = nullptr) {
        if (t.gen_ == 0) return nullptr;
        TweenManager::Impl* m = Mgr();
        if (!m) return nullptr;
        if (out) *out = m;
        return m->Find(t.index_, t.gen_);
    }
};

namespace {
Tween HandleOf(TweenManager::Impl& m, std::uint32_t idx) { return Access::Make(idx, m.At(idx).gen); }
}  // namespace

Tween& Tween::SetEase(Ease e) {
    TweenManager::Impl* m = nullptr;
    if (Entry* en = Access::Resolve(*this, &m)) en->ease = e == Ease::Unset ? m->defaultEase : e;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Entry* e = Access::Resolve(*this)) {
        e->loops = loops < 0 ? -1 : std::max(loops, 1);
        e->loopType = type;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once it plays, a new delay would freeze it mid-way: ignored then (as DOTween does).
    if (Entry* e = Access::Resolve(*this); e && !e->started && e->delayElapsed <= 0) e->delay = SafeDuration(seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (Entry* e = Access::Resolve(*this)) e->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(const void* target) {
    TweenManager::Impl* m = nullptr;
    if (Entry* e = Access::Resolve(*this, &m)) {
        e->target = target;
        m->keys[e->self].target = target;
        if (!e->customTarget) ++m->customTargets;
        e->customTarget = true;
    }
    return *this;
}

Tween& Tween::SetLink(Object* obj) {
    TweenManager::Impl* m = nullptr;
    if (Entry* e = Access::Resolve(*this, &m)) {
        e->link = obj;
        m->keys[e->self].link = obj;
        if (obj && obj->IsDestroyed()) m->KillEntry(e->self);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Entry* e = Access::Resolve(*this)) e->relative = relative;
    return *this;
}

Tween& Tween::OnComplete(Fn fn) {
    if (Entry* e = Access::Resolve(*this)) e->onComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(Fn fn) {
    if (Entry* e = Access::Resolve(*this)) e->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnPlay(Fn fn) {
    if (Entry* e = Access::Resolve(*this)) e->onPlay = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(Fn fn) {
    if (Entry* e = Access::Resolve(*this)) e->onStepComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    TweenManager::Impl* m = nullptr;
    Entry* e = Access::Resolve(*this, &m);
    if (!e) return;
    TweenManager::Impl::Walk w(*m);
    if (complete)
        m->CompleteEntry(*e);
    else
        m->KillEntry(e->self);
}

void Tween::Restart() {
    TweenManager::Impl* m = nullptr;
    Entry* e = Access::Resolve(*this, &m);
    if (!e || e->parent != kNone) return;
    TweenManager::Impl::Walk w(*m);
    m->RestartEntry(*e);
}

void Tween::Pause() {
    if (Entry* e = Access::Resolve(*this); e && e->parent == kNone) e->paused = true;
}

void Tween::Play() {
    TweenManager::Impl* m = nullptr;
    Entry* e = Access::Resolve(*this, &m);
    if (!e || e->parent != kNone || !e->paused) return;
    e->paused = false;
    TweenManager::Impl::Walk w(*m);
    if (e->playFired) m->Fire(*e, &Entry::onPlay);  // resumed (a first play fires after the delay)
}

void Tween::Complete() {
    TweenManager::Impl* m = nullptr;
    if (Entry* e = Access::Resolve(*this, &m)) {
        TweenManager::Impl::Walk w(*m);
        m->CompleteEntry(*e);
    }
}

bool Tween::IsActive() const { return Access::Resolve(*this) != nullptr; }

bool Tween::IsPlaying() const {
    const Entry* e = Access::Resolve(*this);
    return e && !e->paused;
}

float Tween::Duration() const {
    const Entry* e = Access::Resolve(*this);
    if (!e) return 0;
    if (e->loops < 0) return INFINITY;
    return e->duration * static_cast<float>(e->loops);
}

float Tween::Elapsed() const {
    const Entry* e = Access::Resolve(*this);
    if (!e) return 0;
    return static_cast<float>(e->completedLoops) * e->duration + e->position;
}

int Tween::CompletedLoops() const {
    const Entry* e = Access::Resolve(*this);
    return e ? e->completedLoops : 0;
}

// ---- sequences ----

namespace {

/// The sequence and the (top-level, not yet started) tween to add to it.
bool ResolvePair(const Sequence& s, const Tween& t, TweenManager::Impl*& m, Entry*& se, Entry*& te) {
    se = Access::Resolve(s, &m);
    if (!se || se->kind != Kind::Sequence) return false;
    te = m->Find(t.index(), t.generation());
    if (!te || te == se || te->parent != kNone || te->started) return false;
    // A sequence may not contain itself.
    for (std::uint32_t p = se->parent; p != kNone; p = m->At(p).parent)
        if (p == te->self) return false;
    return true;
}

}  // namespace

Sequence& Sequence::Append(Tween t) {
    TweenManager::Impl* m;
    Entry *se, *te;
    if (ResolvePair(*this, t, m, se, te)) m->AddChild(*se, te->self, se->duration);
    return *this;
}

Sequence& Sequence::Join(Tween t) {
    TweenManager::Impl* m;
    Entry *se, *te;
    if (ResolvePair(*this, t, m, se, te)) m->AddChild(*se, te->self, se->lastInsert);
    return *this;
}

Sequence& Sequence::Insert(float at, Tween t) {
    TweenManager::Impl* m;
    Entry *se, *te;
    if (ResolvePair(*this, t, m, se, te)) m->AddChild(*se, te->self, std::isfinite(at) ? at : 0);
    return *this;
}

Sequence& Sequence::Prepend(Tween t) {
    TweenManager::Impl* m;
    Entry *se, *te;
    if (!ResolvePair(*this, t, m, se, te)) return *this;
    const float shift = te->delay + te->duration * static_cast<float>(te->loops < 0 ? 1 : std::max(te->loops, 1));
    for (Child& c : se->children) c.at += shift;
    se->duration += shift;
    const float keepLast = se->lastInsert + shift;
    m->AddChild(*se, te->self, 0);
    se->lastInsert = keepLast;
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (Entry* s = Access::Resolve(*this); s && s->kind == Kind::Sequence) s->duration += SafeDuration(seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    Entry* s = Access::Resolve(*this);
    if (!s || s->kind != Kind::Sequence) return *this;
    const float d = SafeDuration(seconds);
    for (Child& c : s->children) c.at += d;
    s->duration += d;
    s->lastInsert += d;
    return *this;
}

Sequence& Sequence::AppendCallback(Fn fn) {
    TweenManager::Impl* m = nullptr;
    Entry* s = Access::Resolve(*this, &m);
    if (!s || s->kind != Kind::Sequence) return *this;
    const std::uint32_t ci = m->Alloc(Kind::Callback, false);
    m->At(ci).call = std::move(fn);
    m->AddChild(*s, ci, s->duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, Fn fn) {
    TweenManager::Impl* m = nullptr;
    Entry* s = Access::Resolve(*this, &m);
    if (!s || s->kind != Kind::Sequence) return *this;
    const std::uint32_t ci = m->Alloc(Kind::Callback, false);
    m->At(ci).call = std::move(fn);
    m->AddChild(*s, ci, std::isfinite(at) ? at : 0);
    return *this;
}

// ============================================================ makers

Sequence MakeSequence() {
    TweenManager::Impl* m = Mgr();
    if (!m) return {};
    const std::uint32_t idx = m->Alloc(Kind::Sequence, false);
    return Access::MakeSeq(idx, m->At(idx).gen);
}

namespace detail {

namespace {
template <class T>
Tween MakeValue(Kind kind, Getter<T>&& get, Setter<T>&& set, Vec4 end, float duration) {
    TweenManager::Impl* m = Mgr();
    if (!m) return {};
    const std::uint32_t idx = m->Alloc(kind, false);
    Entry& e = m->At(idx);
    e.acc.template emplace<Access2<T>>(Access2<T>{std::move(get), std::move(set)});
    e.end = end;
    e.duration = SafeDuration(duration);
    return HandleOf(*m, idx);
}
}  // namespace

Tween MakeTo(Getter<float> get, Setter<float> set, float end, float duration) {
    return MakeValue<float>(Kind::Float, std::move(get), std::move(set), Vec4(end, 0, 0, 0), duration);
}
Tween MakeTo(Getter<int> get, Setter<int> set, int end, float duration) {
    return MakeValue<int>(Kind::Int, std::move(get), std::move(set), Vec4(static_cast<float>(end), 0, 0, 0),
                          duration);
}
Tween MakeTo(Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration) {
    return MakeValue<Vec2>(Kind::Vec2, std::move(get), std::move(set), Vec4(end.x, end.y, 0, 0), duration);
}
Tween MakeTo(Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration) {
    return MakeValue<Vec3>(Kind::Vec3, std::move(get), std::move(set), Vec4(end, 0), duration);
}
Tween MakeTo(Getter<Color> get, Setter<Color> set, Color end, float duration) {
    return MakeValue<Color>(Kind::Color, std::move(get), std::move(set), Vec4(end.r, end.g, end.b, end.a),
                            duration);
}

}  // namespace detail

namespace {

/// A tween on a transform; a null or destroyed transform gives a stale handle.
Entry* MakeOn(TweenManager::Impl*& m, Kind kind, Transform* t, Vec4 end, float duration) {
    if (!t || !t->gameObject() || t->gameObject()->IsDestroyed()) return nullptr;
    m = Mgr();
    if (!m) return nullptr;
    Entry& e = m->At(m->Alloc(kind, false));
    e.transform = t;
    e.target = t;
    m->keys[e.self] = {t, nullptr, t};
    e.end = end;
    e.duration = SafeDuration(duration);
    return &e;
}

Tween Shortcut(Kind kind, Transform* t, Vec4 end, float duration, int axis = 0) {
    TweenManager::Impl* m = nullptr;
    Entry* e = MakeOn(m, kind, t, end, duration);
    if (!e) return {};
    e->axis = static_cast<std::uint8_t>(axis);
    return HandleOf(*m, e->self);
}

}  // namespace

Tween DOMove(Transform* t, Vec3 to, float d) { return Shortcut(Kind::Move, t, Vec4(to, 0), d); }
Tween DOMoveX(Transform* t, float to, float d) { return Shortcut(Kind::MoveAxis, t, Vec4(to, 0, 0, 0), d, 0); }
Tween DOMoveY(Transform* t, float to, float d) { return Shortcut(Kind::MoveAxis, t, Vec4(to, 0, 0, 0), d, 1); }
Tween DOMoveZ(Transform* t, float to, float d) { return Shortcut(Kind::MoveAxis, t, Vec4(to, 0, 0, 0), d, 2); }
Tween DOLocalMove(Transform* t, Vec3 to, float d) { return Shortcut(Kind::LocalMove, t, Vec4(to, 0), d); }
Tween DOLocalMoveX(Transform* t, float to, float d) {
    return Shortcut(Kind::LocalMoveAxis, t, Vec4(to, 0, 0, 0), d, 0);
}
Tween DOLocalMoveY(Transform* t, float to, float d) {
    return Shortcut(Kind::LocalMoveAxis, t, Vec4(to, 0, 0, 0), d, 1);
}
Tween DOLocalMoveZ(Transform* t, float to, float d) {
    return Shortcut(Kind::LocalMoveAxis, t, Vec4(to, 0, 0, 0), d, 2);
}

Tween DORotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    TweenManager::Impl* m = nullptr;
    Entry* e = MakeOn(m, Kind::Rotate, t, Vec4(euler, 0), d);
    if (!e) return {};
    e->rotateMode = mode;
    return HandleOf(*m, e->self);
}

Tween DOLocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    TweenManager::Impl* m = nullptr;
    Entry* e = MakeOn(m, Kind::LocalRotate, t, Vec4(euler, 0), d);
    if (!e) return {};
    e->rotateMode = mode;
    return HandleOf(*m, e->self);
}

Tween DOScale(Transform* t, Vec3 to, float d) { return Shortcut(Kind::Scale, t, Vec4(to, 0), d); }
Tween DOScale(Transform* t, float to, float d) { return Shortcut(Kind::Scale, t, Vec4(to, to, to, 0), d); }

namespace {
void SetShake(Entry& e, float strength, int vibrato, float randomness, bool snapping, bool fadeOut, bool planar) {
    e.strength = std::isfinite(strength) ? strength : 0;
    e.vibrato = std::clamp(vibrato, 0, 1000);
    e.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0;
    e.snapping = snapping;
    e.fadeOut = fadeOut;
    e.planar = planar;
}
}  // namespace

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    TweenManager::Impl* m = nullptr;
    Entry* e = MakeOn(m, Kind::Shake, t, Vec4(0), duration);
    if (!e) return {};
    SetShake(*e, strength, vibrato, randomness, snapping, fadeOut, false);
    return HandleOf(*m, e->self);
}

Tween Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, float strength, int vibrato, float randomness,
            bool snapping, bool fadeOut, bool planar) {
    TweenManager::Impl* m = Mgr();
    if (!m) return {};
    const std::uint32_t idx = m->Alloc(Kind::Shake, false);
    Entry& e = m->At(idx);
    e.acc.emplace<Access2<Vec3>>(Access2<Vec3>{std::move(get), std::move(set)});
    e.duration = SafeDuration(duration);
    SetShake(e, strength, vibrato, randomness, snapping, fadeOut, planar);
    return HandleOf(*m, idx);
}

Tween DelayedCall(float delay, Fn fn, bool ignoreTimeScale, Object* link) {
    TweenManager::Impl* m = Mgr();
    if (!m) return {};
    if (link && link->IsDestroyed()) return {};
    const std::uint32_t idx = m->Alloc(Kind::Delayed, true);
    Entry& e = m->At(idx);
    e.duration = SafeDuration(delay);
    e.call = std::move(fn);
    e.ignoreTimeScale = ignoreTimeScale;
    e.link = link;
    m->keys[idx].link = link;
    return HandleOf(*m, idx);
}

// ============================================================ global control

void SetDefaultEase(Ease e) {
    if (TweenManager::Impl* m = Mgr()) m->defaultEase = e == Ease::Unset ? Ease::OutQuad : e;
}

Ease DefaultEase() {
    TweenManager::Impl* m = Mgr();
    return m ? m->defaultEase : Ease::OutQuad;
}

int Kill(const void* target, bool complete) {
    TweenManager::Impl* m = Mgr();
    if (!m || !target || m->live == 0) return 0;
    TweenManager::Impl::Walk w(*m);
    int n = 0;
    // By slot: nested children are found too. Completing may add slots; they
    // are new tweens, not the ones asked for, so stop at the current count.
    const std::uint32_t count = m->count;
    for (std::uint32_t i = 0; i < count; ++i) {
        const TweenManager::Impl::Keys& k = m->keys[i];
        if (k.target != target && k.link != target) continue;
        Entry& e = m->At(i);
        ++n;
        if (complete)
            m->CompleteEntry(e);
        else
            m->KillEntry(i);
    }
    return n;
}

int KillAll(bool complete) {
    TweenManager::Impl* m = Mgr();
    if (!m) return 0;
    int n = 0;
    {
        TweenManager::Impl::Walk w(*m);
        for (auto* list : {&m->roots, &m->delayed}) {
            const size_t count = list->size();
            for (size_t i = 0; i < count; ++i) {
                Entry& e = m->At((*list)[i]);
                if (!e.alive || e.parent != kNone) continue;
                ++n;
                if (complete)
                    m->CompleteEntry(e);
                else
                    m->KillEntry(e.self);
            }
        }
    }
    m->Reclaim();
    return n;
}

bool IsTweening(const void* target) {
    TweenManager::Impl* m = Mgr();
    if (!m || !target) return false;
    for (auto* list : {&m->roots, &m->delayed})
        for (std::uint32_t i : *list) {
            const Entry& e = m->At(i);
            if (e.alive && e.parent == kNone && (e.target == target || e.link == target)) return true;
        }
    return false;
}

int ActiveCount() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->Get<TweenManager>().ActiveCount() : 0;
}

}  // namespace engine::tween
