// The tween pool: the entries, the pool that owns them and the handle access,
// shared by the tween sources (tween.cpp: stepping, handles and global
// control; tween_ease.cpp; tween_sequence.cpp; tween_shortcuts.cpp). Not part
// of the engine's interface: include engine/tween/tween.h.
//
// Every tween, sequence, sequence callback and delayed call is an Entry in a
// chunked pool (entries never move, so a reference stays valid while callbacks
// start new tweens). A handle is (slot index, generation); generations come
// from one process-wide counter, so a handle from an earlier runtime or a
// recycled slot never matches. Killed entries are only marked; their slots are
// recycled (callables destroyed, lists cleared but keeping their capacity) at
// the start and end of the tween phase, never while a list is being walked.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/tween/tween.h"

namespace engine::tween {

enum class Kind : std::uint8_t {
    Float, Int, Vec2, Vec3, Color,      // through a getter/setter
    Move, LocalMove, MoveAxis, LocalMoveAxis, Rotate, LocalRotate, Scale,
    Shake,                              // transform (local position) or getter/setter
    Sequence, Callback, Delayed
};

inline constexpr std::uint32_t kNone = 0xFFFFFFFFu;
inline constexpr std::uint32_t kChunkShift = 6;
inline constexpr std::uint32_t kChunk = 1u << kChunkShift;

/// A fresh generation from the process-wide counter (never 0).
inline std::uint32_t g_nextGen = 0;
inline std::uint32_t NextGen() {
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

/// The last runtime asked for its pool, and that pool (TweenManager's destructor clears them).
inline Runtime* g_cacheRt = nullptr;
inline TweenManager::Impl* g_cacheImpl = nullptr;

/// The tween pool of the current runtime, or nullptr without one.
inline TweenManager::Impl* Mgr() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    if (rt == g_cacheRt && g_cacheImpl) return g_cacheImpl;
    TweenManager::Impl& m = rt->Get<TweenManager>().impl();
    m.rt = rt;
    g_cacheRt = rt;
    g_cacheImpl = &m;
    return &m;
}

inline float SafeDuration(float d) { return d > 0 && std::isfinite(d) ? d : 0; }


// ============================================================ handle access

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

inline Tween HandleOf(TweenManager::Impl& m, std::uint32_t idx) { return Access::Make(idx, m.At(idx).gen); }

}  // namespace engine::tween
