// TargetCoin: one entry of the goal bar (pool kind "targetCoin").
//
// Shows a coin picture, the coin value and the number of coins of that value
// still to merge. The shown number (`_mergeAmount`) counts down toward the
// exact remainder (`_tempMergeAmount`) with a 0.3 s value tween; the entry is
// done exactly when the shown number reaches 0: the tick shows, the confetti
// plays and the target manager checks whether the whole set is complete.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Object;
class Text;
class Image;
class ParticleSystem;
}  // namespace engine

class TargetCoin : public engine::Component {
public:
    /// Pool kind of goal-bar entries.
    static constexpr const char* kPoolName = "targetCoin";
    /// Duration of one count-down, seconds.
    static constexpr float kCountDownDuration = 0.3f;

    engine::Text* _mergeAmountText = nullptr;
    engine::Text* _myValueTEXT = nullptr;
    int _myValue = 0;
    /// The number still to merge as shown; animated toward `_tempMergeAmount`.
    float _mergeAmount = 0;
    /// The exact number still to merge after every merge counted so far; never below 0.
    float _tempMergeAmount = 0;
    engine::Object* _checkMark = nullptr;
    /// One coin picture per value class, in coin-material order (filled by the template).
    std::vector<std::string> _sprites;
    engine::Image* coinImage = nullptr;
    engine::ParticleSystem* _confetti = nullptr;

    /// Fills the entry: value, amount (shown at once), tick when the amount is 0, picture.
    void SetMyValues(int myValue, int mergeAmount);
    /// Counts a merge that arrived as `value` (coins merged − 1): lowers the remainder by
    /// value + 1 (never below 0) and counts the display down over 0.3 s. Does nothing
    /// once the entry is done.
    void DecreaseAmount(int value);
    /// Shows `_sprites[value]` (a bad index keeps the old picture and logs).
    void SetImage(int value);
    /// Tick shown and amount text hidden for true; the reverse for false.
    void CheckMarkSetActivity(bool state);

    int SendMyValue() const { return _myValue; }
    float SendMyMergeAmount() const { return _mergeAmount; }
    float SendRemainingMergeAmount() const { return _mergeAmount; }

    /// Stops a count-down still running without its completion (the entry goes back to
    /// the pool). A hidden goal bar does not stop it: counting goes on off screen.
    void KillCountDown();

private:
    void PlayParticle();
    void ShowAmount();
    void OnCountDownComplete();

    /// The running count-down; a new merge replaces it (see DecreaseAmount).
    engine::tween::Tween _countDown;
};
