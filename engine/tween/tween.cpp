// Placeholder definitions so that code written against tween.h links; the
// tween engine itself follows.
#include "engine/tween/tween.h"

namespace engine::tween {

struct TweenManager::Impl {
    Ease defaultEase = Ease::OutQuad;
};

Ease EaseFromName(std::string_view) { return Ease::Unset; }
std::string_view EaseName(Ease) { return "Unset"; }
float EaseValue(Ease, float t) { return t; }
void SetDefaultEase(Ease) {}
Ease DefaultEase() { return Ease::OutQuad; }

Tween& Tween::SetEase(Ease) { return *this; }
Tween& Tween::SetLoops(int, LoopType) { return *this; }
Tween& Tween::SetDelay(float) { return *this; }
Tween& Tween::SetUpdate(bool) { return *this; }
Tween& Tween::SetTarget(const void*) { return *this; }
Tween& Tween::SetLink(Object*) { return *this; }
Tween& Tween::SetRelative(bool) { return *this; }
Tween& Tween::OnComplete(Fn) { return *this; }
Tween& Tween::OnUpdate(Fn) { return *this; }
Tween& Tween::OnPlay(Fn) { return *this; }
Tween& Tween::OnStepComplete(Fn) { return *this; }
void Tween::Kill(bool) {}
void Tween::Restart() {}
void Tween::Pause() {}
void Tween::Play() {}
void Tween::Complete() {}
bool Tween::IsActive() const { return false; }
bool Tween::IsPlaying() const { return false; }
float Tween::Duration() const { return 0; }
float Tween::Elapsed() const { return 0; }
int Tween::CompletedLoops() const { return 0; }

Sequence& Sequence::Append(Tween) { return *this; }
Sequence& Sequence::Join(Tween) { return *this; }
Sequence& Sequence::Insert(float, Tween) { return *this; }
Sequence& Sequence::Prepend(Tween) { return *this; }
Sequence& Sequence::AppendInterval(float) { return *this; }
Sequence& Sequence::PrependInterval(float) { return *this; }
Sequence& Sequence::AppendCallback(Fn) { return *this; }
Sequence& Sequence::InsertCallback(float, Fn) { return *this; }
Sequence MakeSequence() { return {}; }

namespace detail {
Tween MakeTo(Getter<float>, Setter<float>, float, float) { return {}; }
Tween MakeTo(Getter<int>, Setter<int>, int, float) { return {}; }
Tween MakeTo(Getter<Vec2>, Setter<Vec2>, Vec2, float) { return {}; }
Tween MakeTo(Getter<Vec3>, Setter<Vec3>, Vec3, float) { return {}; }
Tween MakeTo(Getter<Color>, Setter<Color>, Color, float) { return {}; }
}  // namespace detail

Tween DOMove(Transform*, Vec3, float) { return {}; }
Tween DOMoveX(Transform*, float, float) { return {}; }
Tween DOMoveY(Transform*, float, float) { return {}; }
Tween DOMoveZ(Transform*, float, float) { return {}; }
Tween DOLocalMove(Transform*, Vec3, float) { return {}; }
Tween DOLocalMoveX(Transform*, float, float) { return {}; }
Tween DOLocalMoveY(Transform*, float, float) { return {}; }
Tween DOLocalMoveZ(Transform*, float, float) { return {}; }
Tween DORotate(Transform*, Vec3, float, RotateMode) { return {}; }
Tween DOLocalRotate(Transform*, Vec3, float, RotateMode) { return {}; }
Tween DOScale(Transform*, Vec3, float) { return {}; }
Tween DOScale(Transform*, float, float) { return {}; }
Tween DOShakePosition(Transform*, float, float, int, float, bool, bool) { return {}; }
Tween Shake(Getter<Vec3>, Setter<Vec3>, float, float, int, float, bool, bool, bool) { return {}; }
Tween DelayedCall(float, Fn, bool, Object*) { return {}; }
int Kill(const void*, bool) { return 0; }
int KillAll(bool) { return 0; }
bool IsTweening(const void*) { return false; }
int ActiveCount() { return 0; }

TweenManager::TweenManager() : impl_(std::make_unique<Impl>()) {}
TweenManager::~TweenManager() = default;
void TweenManager::OnFrame() {}
void TweenManager::OnObjectDestroyed(Object*) {}
void TweenManager::OnComponentDestroyed(Component*) {}
void TweenManager::OnSceneUnloading(int) {}
void TweenManager::SetDefaultEase(Ease e) { impl_->defaultEase = e; }
Ease TweenManager::defaultEase() const { return impl_->defaultEase; }
int TweenManager::ActiveCount() const { return 0; }
int TweenManager::PoolSize() const { return 0; }
void TweenManager::Reserve(int) {}

}  // namespace engine::tween
