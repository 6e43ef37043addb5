// Tweening: value tweens, transform shortcuts, shakes, sequences and delayed
// calls, DOTween-like.
//
// Map of this header:
//   eases ............ Ease, EaseFromName, EaseValue, SetDefaultEase
//   callables ........ Fn (small-buffer, no heap for captures up to 48 bytes)
//   handles .......... Tween, Sequence (generational: a stale handle is a no-op)
//   makers ........... To, DOMove…, DORotate…, DOScale, DOShakePosition, Shake,
//                      MakeSequence, DelayedCall
//   global control ... Kill(target), KillAll, IsTweening, ActiveCount
//   the subsystem .... TweenManager (Runtime::Get<TweenManager>())
//
// Timing. Tweens advance in the runtime's OnFrame phase (after Update, before
// LateUpdate): tweens first, then delayed calls. A tween made at any point of
// frame N (in Update, in a tween callback, …) takes its first step in frame
// N+1; one made between frames takes it in the next frame. Scaled tweens use
// Time::deltaTime(); SetUpdate(true) tweens and delayed calls (by default) use
// the unscaled delta, so they run while the time scale is 0.
//
// Start values are read when the tween starts playing (after its delay), so a
// tween follows whatever moved the target meanwhile.
//
// Loops: SetLoops(N) plays N times (-1: endlessly). Yoyo counts each direction
// as one play, so Yoyo with 2 loops goes there and back. Incremental moves the
// start by the change each loop. The delay is waited once, before the first loop.
//
// Completion kills: a tween that completes (or is killed) is recycled and
// every handle to it goes stale; Restart() from inside its own OnComplete
// keeps it alive.
//
// Lifetime. Tweens whose target is a Transform of a destroyed object, or that
// are linked (SetLink) to a destroyed object, are killed without callbacks.
// When a scene unloads, the tweens made while it was active are killed, unless
// they are linked to (or move) a persistent object.
//
// Sequences own their children: a tween added to a sequence stops playing on
// its own and is driven by the sequence's clock. Configure a tween (duration,
// loops, delay) before adding it: its place in the timeline is fixed then.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/math.h"
#include "engine/loop/runtime.h"
#include "engine/tween/small_fn.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

namespace engine::tween {

// ============================================================ eases

enum class Ease {
    Unset, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic,
    OutCubic, InOutCubic, InQuart, OutQuart, InOutQuart, InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce,
    InOutBounce
};  // Unset -> the default ease (OutQuad unless SetDefaultEase changed it)

/// Ease by name ("OutBack", "linear" — case-insensitive). Unknown names log a
/// line and give Ease::Unset (the default ease).
Ease EaseFromName(std::string_view name);
/// The eased value of t (0..1; clamped). Unset evaluates the current default ease.
float EaseValue(Ease e, float t);

/// Ease given to new tweens of the current runtime (OutQuad at start).
/// Sequences start Linear, like DOTween's.
void SetDefaultEase(Ease e);
Ease DefaultEase();

enum class LoopType { Restart, Yoyo, Incremental };
/// Fast: shortest way per axis (targets past 360 wrap). FastBeyond360: the
/// Euler angles are interpolated as given, so 720 about z is two full turns.
/// WorldAxisAdd / LocalAxisAdd: the angles are added to the start rotation
/// about the world / local axes.
enum class RotateMode { Fast, FastBeyond360, WorldAxisAdd, LocalAxisAdd };

// ============================================================ callables

using Fn = SmallFn<void()>;
template <class T>
using Getter = SmallFn<T()>;
template <class T>
using Setter = SmallFn<void(T)>;

// ============================================================ handles

/// A handle to a tween (or a sequence, or a delayed call). Copy freely. Every
/// call on a stale handle (killed, completed, default-made, another runtime's)
/// does nothing and the queries answer "not active".
class Tween {
public:
    Tween() = default;

    /// Unset picks the default ease.
    Tween& SetEase(Ease e);
    /// loops: plays, -1 endless (0 reads as 1).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Seconds to wait before the first play (before start values are read);
    /// ignored once the tween has begun waiting or playing.
    Tween& SetDelay(float seconds);
    /// true: advance on unscaled time (ignores Time::timeScale).
    Tween& SetUpdate(bool ignoreTimeScale);
    /// Any pointer; Kill(target) finds the tween by it. Shortcuts set their Transform*.
    Tween& SetTarget(const void* target);
    /// Killed (without callbacks) when `obj` is destroyed; a destroyed obj kills at once.
    Tween& SetLink(Object* obj);

    /// After the last loop.
    Tween& OnComplete(Fn fn);
    /// After every step that moved the tween (once per frame while it plays).
    Tween& OnUpdate(Fn fn);
    /// When it starts playing after its delay, and each time Play() resumes it.
    Tween& OnPlay(Fn fn);
    /// After each loop, the last included (before OnComplete).
    Tween& OnStepComplete(Fn fn);

    /// Kills now. complete: first jumps to the end, firing OnComplete.
    void Kill(bool complete = false);
    /// Back to the start values; waits its delay again, then plays.
    void Restart();
    void Pause();
    void Play();
    /// Jumps to the end (of the current loop when endless), fires OnComplete, kills.
    void Complete();

    /// Alive: not killed, not completed.
    bool IsActive() const;
    /// Alive and not paused (true while waiting its delay).
    bool IsPlaying() const;
    /// Seconds of all loops, without the delay; INFINITY when endless; 0 when stale.
    float Duration() const;

    explicit operator bool() const { return IsActive(); }
    bool operator==(const Tween&) const = default;
    std::uint32_t index() const { return index_; }
    std::uint32_t generation() const { return gen_; }

protected:
    friend struct Access;
    std::uint32_t index_ = 0;
    std::uint32_t gen_ = 0;  // 0 never names a live tween
};

/// A timeline of tweens, intervals and callbacks; itself a tween (it can loop,
/// ease its clock, be nested in another sequence).
class Sequence : public Tween {
public:
    Sequence() = default;

    /// After everything added so far (at the current end).
    Sequence& Append(Tween t);
    /// At the same time as the last item added with Append/Join/AppendCallback.
    Sequence& Join(Tween t);
    /// A callback at the current end.
    Sequence& AppendCallback(Fn fn);

    // The Tween setters, returning the sequence for chaining.
    Sequence& SetEase(Ease e) { Tween::SetEase(e); return *this; }
    Sequence& SetLoops(int loops, LoopType type = LoopType::Restart) { Tween::SetLoops(loops, type); return *this; }
    Sequence& SetDelay(float s) { Tween::SetDelay(s); return *this; }
    Sequence& SetUpdate(bool ignoreTimeScale) { Tween::SetUpdate(ignoreTimeScale); return *this; }
    Sequence& SetTarget(const void* target) { Tween::SetTarget(target); return *this; }
    Sequence& SetLink(Object* obj) { Tween::SetLink(obj); return *this; }
    Sequence& OnComplete(Fn fn) { Tween::OnComplete(std::move(fn)); return *this; }
    Sequence& OnUpdate(Fn fn) { Tween::OnUpdate(std::move(fn)); return *this; }
    Sequence& OnPlay(Fn fn) { Tween::OnPlay(std::move(fn)); return *this; }
    Sequence& OnStepComplete(Fn fn) { Tween::OnStepComplete(std::move(fn)); return *this; }

private:
    friend struct Access;
};

/// A new empty sequence in the current runtime (Linear clock).
Sequence MakeSequence();

// ============================================================ value tweens

namespace detail {
Tween MakeTo(Getter<float> get, Setter<float> set, float end, float duration);
Tween MakeTo(Getter<int> get, Setter<int> set, int end, float duration);  // rounded to nearest
Tween MakeTo(Getter<Vec2> get, Setter<Vec2> set, Vec2 end, float duration);
Tween MakeTo(Getter<Vec3> get, Setter<Vec3> set, Vec3 end, float duration);
Tween MakeTo(Getter<Color> get, Setter<Color> set, Color end, float duration);

template <class G>
using GetterValue = std::decay_t<std::invoke_result_t<std::decay_t<G>&>>;
template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, Vec2> ||
                    std::is_same_v<T, Vec3> || std::is_same_v<T, Color>;
}  // namespace detail

/// Tweens a value through a getter and a setter, from the getter's value when
/// the tween starts to `end`, in `duration` seconds. The value type (float,
/// int, Vec2, Vec3, Color) is the getter's return type. Accepts lambdas,
/// std::function or Getter/Setter; no target is set (use SetTarget/SetLink).
template <class G, class S>
    requires std::is_invocable_v<std::decay_t<G>&> && detail::Tweenable<detail::GetterValue<G>>
Tween To(G&& get, S&& set, std::type_identity_t<detail::GetterValue<G>> end, float duration) {
    using T = detail::GetterValue<G>;
    return detail::MakeTo(Getter<T>(std::forward<G>(get)), Setter<T>(std::forward<S>(set)), end, duration);
}

// ============================================================ transform shortcuts
// Target = the Transform*, so Kill(transform) kills them. A null or destroyed
// transform gives a stale handle.

Tween DOMove(Transform* t, Vec3 to, float duration);  // world position
Tween DOMoveX(Transform* t, float to, float duration);
Tween DOMoveY(Transform* t, float to, float duration);
Tween DOLocalMove(Transform* t, Vec3 to, float duration);
Tween DOLocalMoveY(Transform* t, float to, float duration);
Tween DOLocalMoveZ(Transform* t, float to, float duration);
/// World rotation to Euler angles (degrees).
Tween DORotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vec3 euler, float duration, RotateMode mode = RotateMode::Fast);
/// Local scale.
Tween DOScale(Transform* t, Vec3 to, float duration);
Tween DOScale(Transform* t, float to, float duration);
/// Shakes the local position around where it was when the shake started and
/// ends there. vibrato: shakes per second; randomness: 0..180 degrees of
/// direction change; snapping rounds to whole units; fadeOut shrinks the shake.
Tween DOShakePosition(Transform* t, float duration, float strength = 1, int vibrato = 10,
                      float randomness = 90, bool snapping = false, bool fadeOut = true);
/// The same shake through a getter/setter (used for anchored positions).
/// planar: the offsets stay in the xy plane.
Tween Shake(Getter<Vec3> get, Setter<Vec3> set, float duration, float strength = 1, int vibrato = 10,
            float randomness = 90, bool snapping = false, bool fadeOut = true, bool planar = false);

// ============================================================ delayed calls

/// Calls `fn` after `delay` seconds (unscaled by default). With a link, it never
/// fires once that object is destroyed. Delayed calls step after the tweens.
Tween DelayedCall(float delay, Fn fn, bool ignoreTimeScale = true, Object* link = nullptr);

// ============================================================ global control

/// Kills every tween, sequence and delayed call whose target (or link) is
/// `target`, nested ones included (a killed child is skipped by its
/// sequence). complete: each jumps to its end and fires OnComplete first.
/// Returns how many were killed.
int Kill(const void* target, bool complete = false);
/// Kills everything in the current runtime.
int KillAll(bool complete = false);
/// True when a live, top-level tween has this target (or link).
bool IsTweening(const void* target);
/// Live top-level tweens, sequences and delayed calls.
int ActiveCount();

// ============================================================ the subsystem

/// The runtime subsystem that owns and steps the tweens. Reach it with
/// Runtime::Get<TweenManager>() (the free functions do). Tweens and delayed
/// calls are pooled: once the pool has grown to the peak in use, starting
/// one allocates nothing.
class TweenManager final : public Subsystem {
public:
    TweenManager();
    ~TweenManager() override;

    void OnFrame() override;
    void OnObjectDestroyed(Object* obj) override;
    void OnComponentDestroyed(Component* c) override;
    void OnSceneUnloading(int sceneHandle) override;

    void SetDefaultEase(Ease e);
    Ease defaultEase() const;
    /// Live top-level tweens, sequences and delayed calls.
    int ActiveCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::tween
