// Tween makers: value tweens through a getter and a setter, the transform
// shortcuts, shakes and delayed calls.
#include <algorithm>
#include <cmath>

#include "engine/scene/object.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_pool.h"

namespace engine::tween {

namespace detail {

namespace {
// Common body of the MakeTo overloads. The accessors move into the entry's acc as an Access2 of
// the value type, and the end is packed into a Vec4, so entries of different value kinds share one
// end field. Without a manager the accessors are dropped and a default-constructed handle comes
// back.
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
    // The end travels as a float, which holds whole numbers up to 16,777,216 exactly.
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
    // Checked before Alloc, so a refused transform leaves no entry behind.
    if (!t || !t->gameObject() || t->gameObject()->IsDestroyed()) return nullptr;
    // m is an out parameter, written once the transform has passed; callers read it after a
    // non-null result.
    m = Mgr();
    if (!m) return nullptr;
    Entry& e = m->At(m->Alloc(kind, false));
    e.transform = t;
    e.target = t;
    // Filed under the entry's own index, e.self, so the record in keys and the entry belong
    // together.
    m->keys[e.self] = {t, nullptr, t};
    e.end = end;
    e.duration = SafeDuration(duration);
    return &e;
}

// axis counts x, y, z as 0, 1, 2 and matters to the single-axis kinds; the whole-vector makers
// leave it at 0.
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
// The goal of a single-axis move sits in the x slot whichever axis it drives: DOMoveY(t, 5, 1)
// stores the end (5, 0, 0, 0) with axis 1.
Tween DOMoveY(Transform* t, float to, float d) { return Shortcut(Kind::MoveAxis, t, Vec4(to, 0, 0, 0), d, 1); }
Tween DOLocalMove(Transform* t, Vec3 to, float d) { return Shortcut(Kind::LocalMove, t, Vec4(to, 0), d); }
Tween DOLocalMoveY(Transform* t, float to, float d) {
    return Shortcut(Kind::LocalMoveAxis, t, Vec4(to, 0, 0, 0), d, 1);
}
Tween DOLocalMoveZ(Transform* t, float to, float d) {
    return Shortcut(Kind::LocalMoveAxis, t, Vec4(to, 0, 0, 0), d, 2);
}

namespace {
// Does the work of Shortcut for kinds that need a rotateMode in place of an axis; the euler angles
// go into the end as given.
Tween RotateShortcut(Kind kind, Transform* t, Vec3 euler, float d, RotateMode mode) {
    TweenManager::Impl* m = nullptr;
    Entry* e = MakeOn(m, kind, t, Vec4(euler, 0), d);
    if (!e) return {};
    e->rotateMode = mode;
    return HandleOf(*m, e->self);
}
}  // namespace

Tween DORotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    return RotateShortcut(Kind::Rotate, t, euler, d, mode);
}
Tween DOLocalRotate(Transform* t, Vec3 euler, float d, RotateMode mode) {
    return RotateShortcut(Kind::LocalRotate, t, euler, d, mode);
}

Tween DOScale(Transform* t, Vec3 to, float d) { return Shortcut(Kind::Scale, t, Vec4(to, 0), d); }
// One number for all three axes: 2 becomes the end (2, 2, 2, 0).
Tween DOScale(Transform* t, float to, float d) { return Shortcut(Kind::Scale, t, Vec4(to, to, to, 0), d); }

namespace {
// Bounds the shake's numbers before they are stored. The isfinite tests come first because
// std::clamp does not turn a NaN into a number. A vibrato of 5000 becomes 1000, a randomness of
// 270 becomes 180, but an infinite randomness becomes 0. A finite strength is kept as it is, also
// when negative.
void SetShake(Entry& e, float strength, int vibrato, float randomness, bool snapping, bool fadeOut, bool planar) {
    e.strength = std::isfinite(strength) ? strength : 0;
    e.vibrato = std::clamp(vibrato, 0, 1000);
    e.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 0;
    e.snapping = snapping;
    e.fadeOut = fadeOut;
    e.planar = planar;
}
}  // namespace

// A shake has no goal to reach, so the end is zero and the settings from SetShake describe the
// motion. planar is fixed to false here; the accessor version below lets the caller choose.
Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut) {
    TweenManager::Impl* m = nullptr;
    Entry* e = MakeOn(m, Kind::Shake, t, Vec4(0), duration);
    if (!e) return {};
    SetShake(*e, strength, vibrato, randomness, snapping, fadeOut, false);
    return HandleOf(*m, e->self);
}

// Shakes a value through accessors: same kind and settings as DOShakePosition, but the entry gets
// acc where the other gets a transform, and no target is recorded for it here.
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

// The wait is stored as the entry's duration and fn in call, the field a sequence's callback items
// use too. Unlike the other makers in this file it passes true to Alloc. A link that is already
// destroyed gives an empty handle and fn is dropped; a null link is accepted.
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
    // The link is written to the entry and to its keys record, as MakeOn does with the transform.
    m->keys[idx].link = link;
    return HandleOf(*m, idx);
}

}  // namespace engine::tween
