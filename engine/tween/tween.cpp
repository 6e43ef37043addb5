// Tween engine: the per-frame step of a top-level tween, the subsystem's
// runtime hooks, the handle calls and the global control. The pool's types
// are in tween_pool.h; the eases, sequences and makers have their own sources
// (tween_ease.h/.cpp, tween_sequence.cpp, tween_shortcuts.cpp).
//
// Sections, in the order things happen to a tween:
//   start values and applying · stepping a top-level tween · the subsystem
//   (frame, kills, scene hooks) · handles · global control.
#include <algorithm>
#include <cmath>
#include <variant>

#include "engine/loop/random.h"
#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_ease.h"
#include "engine/tween/tween_pool.h"

namespace engine::tween {

// ============================================================ start values and applying

namespace {

// Packs any accessor's value into a Vec4 so that one set of arithmetic serves all value kinds.
// Unused components are 0, and an entry without an accessor reads as all zeros.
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

// The case numbers are positions in the accessor variant and must follow its order of
// alternatives; Read goes by type instead. Ints are rounded to the nearest value, so 2.6 sets 3
// where a plain cast would give 2.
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
    // fmod keeps the sign of its first argument, so the result lies between -360 and 360 and one
    // correction is enough. From 350 to 10 gives -340, then +20. From 180 to 0 gives -180, which
    // becomes +180.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

}  // namespace

// Captures the start value and derives the change from it. Advance calls this once the delay is
// over, so a tween starts from where its target is then, not from where it was when the tween was
// made. The transform kinds use t unchecked and need a transform; only a shake can do without one.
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
            // Both forms are kept: the quaternion is the base for the axis-add modes, the Euler
            // angles for the modes that interpolate angles.
            e.startQ = e.kind == Kind::Rotate ? t->rotation() : t->localRotation();
            e.start = Vec4(EulerFromQuat(e.startQ), 0);
            break;
        }
        case Kind::Shake: {
            e.start = t ? Vec4(t->localPosition(), 0) : Read(e);
            // A path of points around the start, each turning from the last by
            // 180° ± randomness, shrinking when fading out; the last is the start.
            e.shake.clear();
            // With a vibrato of 10 and a duration of 0.5 this gives 5 points. At least 2 are
            // needed, since the last point is always the return to the start.
            const int n = std::max(2, static_cast<int>(static_cast<float>(e.vibrato) * e.duration));
            float magnitude = e.strength;
            const float shrink = magnitude / static_cast<float>(n);
            float sum = 0;
            for (int i = 0; i < n; ++i) {
                // The weight sets how long a segment lasts. When fading out, later segments get
                // longer while their amplitude shrinks; otherwise all are equally long.
                const float w = e.fadeOut ? static_cast<float>(i + 1) / static_cast<float>(n)
                                          : 1.0f / static_cast<float>(n);
                sum += w;
                e.shake.push_back({Vec3(0), sum});
            }
            // Turns the running sums into end times that finish exactly at the duration. For n = 5
            // with fading the sums are 0.2, 0.6, 1.2, 2 and 3; over 0.5 seconds they become about
            // 0.03, 0.1, 0.2, 0.33 and 0.5.
            for (auto& s : e.shake) s.end = sum > 0 ? s.end / sum * e.duration : 0;
            float angle = Random::Range(0.0f, 360.0f);
            // Stops before the last point, which keeps its zero offset and so brings the target
            // back to its start.
            for (int i = 0; i < n - 1; ++i) {
                if (i > 0) angle = angle - 180 + Random::Range(-e.randomness, e.randomness);
                // Tilting about the y axis turns part of the x offset into depth, which the planar
                // option drops again below.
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
        if (add) {
            // In the add modes the end value is itself the turn to make, so the start angles are
            // not subtracted.
            e.change = Vec4(Vec3(e.end), 0);
        } else if (e.rotateMode == RotateMode::Fast) {
            // Each axis takes its shortest way on its own: from 350 to 10 the change is +20, not
            // -340.
            e.change = Vec4(ShortestTurn(e.start.x, e.end.x), ShortestTurn(e.start.y, e.end.y),
                            ShortestTurn(e.start.z, e.end.z), 0);
        } else {  // FastBeyond360: as given, so -180 or 720 turn that far
            e.change = Vec4(Vec3(e.end) - Vec3(e.start), 0);
        }
        return;
    }
    e.change = e.end - e.start;
}

// Finds the segment that contains the time and eases inside it, so the ease runs anew between each
// pair of points. The loop type Incremental has no effect here, because the offsets are added to
// the unchanged start.
void TweenManager::Impl::ApplyShake(Entry& e, float time) {
    if (e.shake.empty()) return;
    size_t i = 0;
    while (i + 1 < e.shake.size() && e.shake[i].end <= time) ++i;
    // The first segment has no predecessor and runs from offset 0 at time 0.
    const float prevEnd = i > 0 ? e.shake[i - 1].end : 0;
    const Vec3 prevTo = i > 0 ? e.shake[i - 1].to : Vec3(0);
    const float span = e.shake[i].end - prevEnd;
    // With segment ends at 0.1 and 0.3, time 0.2 falls in the second one with u = 0.5. A segment
    // of no length counts as finished.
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
    // In a yoyo every odd completed-loop count plays backwards, so the second loop returns to the
    // start.
    const bool back = e.loopType == LoopType::Yoyo && (e.completedLoops & 1);
    if (e.kind == Kind::Shake) {
        ApplyShake(e, back ? e.duration - e.position : e.position);
        return;
    }
    // A zero duration shows the end value at once and avoids a division by zero.
    float t = e.duration > 0 ? e.position / e.duration : 1;
    // Time is mirrored before the ease is evaluated, so the way back retraces the same curve in
    // reverse.
    if (back) t = 1 - t;
    const float w = Evaluate(e.ease, std::clamp(t, 0.0f, 1.0f));
    Vec4 base = e.start;
    // Each finished loop moves the base on by one whole change. From 0 to 10 with two loops done,
    // a linear ease halfway gives 20 + 5 = 25.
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
            // The position is read afresh on each step and only one component replaced, so other
            // tweens or code can move the remaining axes meanwhile.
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
            // Taking the start away again leaves only the turn made so far. The axis-add modes
            // combine it with startQ: multiplied from the left it turns about the world or parent
            // axes, from the right about the object's own axes.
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
        // The outer clamp is needed because some eases overshoot the range 0 to 1, and a timeline
        // has no position before its start or after its end.
        t = std::clamp(e.ease == Ease::Linear ? t : Evaluate(e.ease, std::clamp(t, 0.0f, 1.0f)), 0.0f, 1.0f);
        // Moving the timeline may run callbacks of its children, which is why StepRoot checks the
        // entry again after every Render.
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
        // With a delay of 0.5, 0.48 elapsed and a step of 0.05, the tween starts with the
        // remaining 0.03, so no time is lost at the change.
        dt = e.delayElapsed - e.delay;  // the rest of this frame plays
        e.delayElapsed = e.delay;
    }
    // Remembered because a callback may kill, restart or complete this very entry. Same compares
    // them afterwards, and on a mismatch the step must stop without touching the entry further.
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    if (!e.started) {
        Startup(e);
        e.started = true;
    }
    if (!e.playFired) {
        e.playFired = true;
        Fire(e, &Entry::onPlay);
        // A pause from within onPlay takes effect before the first value is applied.
        if (!Same(e, gen, epoch) || e.paused) return;
    }
    StepRoot(e, dt);
}

// Plays dt seconds, crossing as many loop ends as fit. With a duration of 1, position 0.9 and a
// step of 0.3, it shows the end at 1, fires onStepComplete, then shows the next loop at 0.2.
// However many loops pass, onUpdate fires once per step, as the last thing or as part of Finish.
void TweenManager::Impl::StepRoot(Entry& e, float dt) {
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    // The last step landed on a loop's end and left the sequence showing it; the rewind put off
    // then is done now.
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
        // The exact end is shown before the loop counter moves on, since the counter decides the
        // yoyo direction and the incremental base.
        Render(e, true);
        if (!Same(e, gen, epoch)) return;
        // The counter is not raised for the last loop: with 3 loops it stays at 2, so direction
        // and base still fit the final value. A negative loop count never ends here.
        if (e.loops >= 0 && e.completedLoops + 1 >= e.loops) {
            Finish(e, true);
            return;
        }
        ++e.completedLoops;
        Fire(e, &Entry::onStepComplete);
        if (!Same(e, gen, epoch)) return;
        // Carries the time beyond the loop's end over into the next loop, so that looping does not
        // drift with the frame rate.
        pos -= e.duration;
        e.position = 0;
        // A yoyo sequence runs its timeline back by itself; the other loop types must jump to the
        // beginning first.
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
        // An endless child counts as one loop here, so that the time to play is finite. With a
        // duration of 0.5 and 3 loops the total is 1.5.
        const float total = e.duration * static_cast<float>(std::max(e.loops, 1));
        const std::uint32_t gen = e.gen;
        ChildForward(e, total, total, true);
        // A callback during the playback may already have killed the child, and its slot could
        // then hold another tween; the generation check prevents killing that one.
        if (e.alive && e.gen == gen) KillEntry(e.self);
        return;
    }
    // Makes a step of this entry that is still under way, for example when its own onUpdate calls
    // Complete, fail its next Same check and stop.
    ++e.epoch;
    const std::uint32_t gen = e.gen, epoch = e.epoch;
    if (!e.started) {
        // A tween completed before it began skips its delay and still needs its start values.
        // onPlay is not fired on this path.
        e.delayElapsed = e.delay;
        Startup(e);
        e.started = true;
    }
    // Jumps to the last loop, so that direction and base are those of a normal ending: a yoyo with
    // 2 loops gets the counter 1 and finishes at its start value. An endless tween keeps its
    // counter and ends with the loop it is in.
    e.completedLoops = e.loops < 0 ? e.completedLoops : std::max(e.loops, 1) - 1;
    e.position = e.duration;
    Render(e, true);
    // onUpdate is left out here, unlike when a tween ends by itself in StepRoot.
    if (Same(e, gen, epoch)) Finish(e, false);
}

// The entry stays marked as started, so the captured start values are reused and not read again.
// The delay runs once more, and onPlay fires again after it.
void TweenManager::Impl::RestartEntry(Entry& e) {
    // As in CompleteEntry, this stops a step of the same entry that is still running further up
    // the call stack.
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

// ============================================================ the subsystem

void TweenManager::Impl::WalkList(std::vector<std::uint32_t>& list, long frame, float dtScaled, float dtUnscaled) {
    // Entries added during the walk (beyond n) wait for the next frame; so do
    // entries made earlier in this frame (createdFrame).
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = At(list[i]);
        // Children are skipped because their sequence moves them; stepping them here as well would
        // advance them twice.
        if (!e.alive || e.parent != kNone || e.paused || e.createdFrame == frame) continue;
        Advance(e, e.ignoreTimeScale ? dtUnscaled : dtScaled);
    }
}

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}

TweenManager::~TweenManager() {
    // Clears the global cache only when it points to this manager. Otherwise it would dangle after
    // the destruction, while a cache that belongs to another manager must stay.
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
        // WalkList takes the size of each list once, so the lists must not shrink while it runs.
        // Both Reclaim calls therefore lie outside the scope of this guard.
        Impl::Walk w(m);
        m.WalkList(m.roots, time.frameCount, time.deltaTime, time.unscaledDeltaTime);
        m.WalkList(m.delayed, time.frameCount, time.deltaTime, time.unscaledDeltaTime);
    }
    m.Reclaim();
}

// Goes through the compact key table by slot, so tweens nested in sequences are found too. A tween
// dies when the object is its link or target, or when it works on the object's transform. The
// object must still be able to return its transform at this point.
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
    // Only SetTarget can make a component the target here, so without custom targets the scan is
    // skipped.
    if (m.customTargets == 0) return;
    for (std::uint32_t i = 0; i < m.count; ++i)
        if (m.keys[i].target == c) m.KillEntry(i);
}

void TweenManager::OnSceneUnloading(int sceneHandle) {
    Impl& m = *impl_;
    // A tween outlives its scene when its link or the object it moves is persistent; either one is
    // enough.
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

// Unset must never be stored as the default, because SetEase replaces Unset with this value.
void TweenManager::SetDefaultEase(Ease e) { impl_->defaultEase = e == Ease::Unset ? Ease::OutQuad : e; }
Ease TweenManager::defaultEase() const { return impl_->defaultEase; }

// Counts top-level tweens, paused ones included; a sequence counts as one, whatever it contains.
int TweenManager::ActiveCount() const {
    int n = 0;
    for (auto* list : {&impl_->roots, &impl_->delayed})
        for (std::uint32_t i : *list) {
            const Entry& e = impl_->At(i);
            if (e.alive && e.parent == kNone) ++n;
        }
    return n;
}

// ============================================================ handles

Tween& Tween::SetEase(Ease e) {
    TweenManager::Impl* m = nullptr;
    // Unset is resolved now, so a later change of the default does not affect this tween.
    if (Entry* en = Access::Resolve(*this, &m)) en->ease = e == Ease::Unset ? m->defaultEase : e;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Entry* e = Access::Resolve(*this)) {
        // Any negative count means endless and is stored as -1; 0 becomes 1. The stored value is
        // therefore -1 or at least 1, which Duration and StepRoot build on.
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
        // The key table repeats target and link for the fast scans. Both places must change
        // together, or Kill and the destruction hooks would miss this tween.
        m->keys[e->self].target = target;
        // Counts entries, not calls, so setting a second target on the same tween does not raise
        // it again.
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
        // The destruction of this object has already been announced and will not come again, so
        // the tween must end now.
        if (obj && obj->IsDestroyed()) m->KillEntry(e->self);
    }
    return *this;
}

Tween& Tween::OnComplete(Fn fn) {
    // There is one slot per event: a new callback replaces the earlier one and does not run in
    // addition to it.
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
    // Completing runs user callbacks that may start or kill other tweens, so the guard is taken
    // first, as in OnFrame.
    TweenManager::Impl::Walk w(*m);
    if (complete)
        m->CompleteEntry(*e);
    else
        m->KillEntry(e->self);
}

void Tween::Restart() {
    TweenManager::Impl* m = nullptr;
    Entry* e = Access::Resolve(*this, &m);
    // A child has no time of its own, since its sequence sets it; Restart, Pause and Play ignore
    // it for that reason.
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
    // Cleared before the callback, so that a Pause called inside onPlay holds.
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

// A tween still waiting out its delay counts as playing.
bool Tween::IsPlaying() const {
    const Entry* e = Access::Resolve(*this);
    return e && !e->paused;
}

float Tween::Duration() const {
    const Entry* e = Access::Resolve(*this);
    if (!e) return 0;
    // The delay is not included: a duration of 0.5 with 4 loops gives 2, and an endless tween
    // gives infinity.
    if (e->loops < 0) return INFINITY;
    return e->duration * static_cast<float>(e->loops);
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
        // Read from the slot in each round, because completing one tween can kill others further
        // on.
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
            // Only the entries present at the start are handled, so tweens started by completion
            // callbacks survive.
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
    // Runs after the guard's scope has closed, so the killed entries are cleared without waiting
    // for the next frame.
    m->Reclaim();
    return n;
}

// Looks at top-level tweens only, so a target animated solely inside a sequence gives false,
// although Kill would find it.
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
