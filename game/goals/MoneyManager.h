// MoneyManager: the player's money, the money counter and the flying cash.
//
// The amount lives in `_money` and is mirrored into MyGameData.CurrentMoney
// after every change (as a whole number). The counter (`_coinAmountText`)
// shows `_targetMoney`, which follows `_money` through a short value tween and
// is abbreviated above 999 (1.5K, 2.5B, …). A payment with animation sends ten
// cash pieces (pool kind "cash") from where it was earned to the counter's
// icon; the whole amount is added when the first one arrives.
//
// The save record also counts money that is still flying: a game closed while
// cash is in the air keeps that money (see AddMoneyWithAnimation).
//
// The component sits on the money counter's object (NoMoneyEffect pulses it).
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace engine {
class Canvas;
class RectTransform;
class Text;
}  // namespace engine

class MoneyManager : public engine::Component {
public:
    /// Pool kind of the flying cash pieces.
    static constexpr const char* kCashPoolName = "cash";
    /// Cash pieces per animated payment.
    static constexpr int kCashPieces = 10;

    static inline MoneyManager* Instance = nullptr;

    /// The counter's coin icon; the flying cash ends on it.
    engine::RectTransform* _moneyIcon = nullptr;
    /// The counter's number.
    engine::Text* _coinAmountText = nullptr;
    /// The canvas the cash pieces fly on.
    engine::Canvas* _canvas = nullptr;
    /// The amount the counter shows; follows `_money` through a value tween.
    float _targetMoney = 0;
    /// The player's money.
    float _money = 0;

    void Awake() override;
    /// Loads the saved amount; the counter counts up to it from 0.
    void Start() override;
    void OnDestroy() override;

    /// Pays `addedToBeMoney` with ten cash pieces flying from `_uiPos` (screen pixels,
    /// z unused) to the counter; the amount is added once, when the first piece lands.
    void AddMoneyWithAnimation(engine::Vec3 _uiPos, float addedToBeMoney);
    /// Takes `amount` away at once (no balance check: callers check the price) and
    /// counts the counter down over 1 s.
    void RemoveMoney(float amount);
    /// Re-reads CurrentMoney and shows it in plain digits (after the tester's reset).
    void UpdateMoney();
    /// Abbreviated text of an amount: above 999 in K, above 999999 in M, above 1e9 in B,
    /// above 1e12 in T, with one decimal when `_showDecimalOnAll`; below that with one
    /// decimal only when `_showDecimal`. `_showDecimalAfter100K` has no effect.
    std::string ParseMoney(float _moneyAmount, bool _showDecimal, bool _showDecimalAfter100K,
                           bool _showDecimalOnAll) const;
    float SendCurrentMoney() const { return _money; }
    /// The counter's pulse for a purchase the player cannot afford.
    void NoMoneyEffect();

    /// Tester set-up: the amount becomes `amount` at once and the counter shows it.
    void SetMoney(float amount);
    /// Money paid with animation whose cash has not arrived yet.
    float MoneyInFlight() const { return _moneyInFlight; }

private:
    void AddMoney(float amount);
    void GetMyPreviousMoney();
    /// CurrentMoney = the money plus what is still flying, as a whole number.
    void WriteRecord();
    /// Counts the counter from what it shows now to `_money` over `duration` seconds.
    void AnimateCounter(float duration);
    void ShowCounter();

    float _moneyInFlight = 0;
    engine::tween::Tween _counterTween;
};
