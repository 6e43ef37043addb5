// MoneyManager: amount, counter, abbreviation, flying cash, no-money pulse.
#include "goals/MoneyManager.h"

#include <cmath>
#include <memory>
#include <string>

#include "board/MyObjectPool.h"
#include "core/MYUtility.h"
#include "engine/input/input.h"
#include "engine/loop/random.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/GoalsText.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "persistence/MyGameData.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

namespace tw = engine::tween;

namespace {

/// The most money the save holds (its rule); the counter saturates there too.
constexpr const record_rules::Rule& kMoneyRule = record_rules::Of("MyGameData", "CurrentMoney");

float Capped(float v) { return v > static_cast<float>(kMoneyRule.hi) ? static_cast<float>(kMoneyRule.hi) : v; }

/// Whole number of an amount, truncated toward zero and kept inside int.
int WholeMoney(float v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 2147483520.0f) return 2147483647;
    if (v <= -2147483520.0f) return -2147483647;
    return static_cast<int>(v);
}

}  // namespace

void MoneyManager::Awake() { Instance = this; }

void MoneyManager::Start() { GetMyPreviousMoney(); }

void MoneyManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MoneyManager::GetMyPreviousMoney() {
    if (!live_record::Data()) return;
    int a = live_record::CurrentMoney();
    if (a == -1) a = live_record::StartGameMoney();
    AddMoney(static_cast<float>(a));
}

void MoneyManager::WriteRecord() {
    if (MyGameData* data = live_record::Data())
        data->CurrentMoney = live_record::Hold(kMoneyRule, WholeMoney(_money + _moneyInFlight));
}

void MoneyManager::AddMoney(float amount) {
    _money = Capped(_money + amount);
    WriteRecord();
    if (JokerManager::Instance) {
        if (JokerManager::Instance->HammerJoker) JokerManager::Instance->HammerJoker->CheckMoney();
        if (JokerManager::Instance->PlusOneJoker) JokerManager::Instance->PlusOneJoker->CheckMoney();
    }
    AnimateCounter(0.6f);
}

void MoneyManager::RemoveMoney(float amount) {
    _money -= amount;
    WriteRecord();
    AnimateCounter(1.0f);
}

void MoneyManager::AnimateCounter(float duration) {
    // Only the newest count runs: an older, longer one (a 1 s count-down started just
    // before a 0.6 s count-up) would otherwise end last and leave a stale amount shown.
    if (_counterTween.IsActive()) _counterTween.Kill(false);
    _counterTween = tw::To([this] { return _targetMoney; },
                           [this](float v) {
                               _targetMoney = v;
                               ShowCounter();
                           },
                           _money, duration)
                        .SetLink(gameObject());
}

void MoneyManager::ShowCounter() {
    if (_coinAmountText) _coinAmountText->text = ParseMoney(_targetMoney, false, false, true);
}

void MoneyManager::UpdateMoney() {
    MyGameData* data = live_record::Data();
    if (!data) return;
    // A reset shows its amount at once: the count still running must not overwrite it.
    if (_counterTween.IsActive()) _counterTween.Kill(false);
    _money = static_cast<float>(live_record::CurrentMoney());
    if (_moneyInFlight != 0) WriteRecord();
    if (_coinAmountText) _coinAmountText->text = std::to_string(WholeMoney(_money));
}

void MoneyManager::SetMoney(float amount) {
    if (_counterTween.IsActive()) _counterTween.Kill(false);
    _money = _targetMoney = Capped(amount);
    WriteRecord();
    if (JokerManager::Instance) {
        if (JokerManager::Instance->HammerJoker) JokerManager::Instance->HammerJoker->CheckMoney();
        if (JokerManager::Instance->PlusOneJoker) JokerManager::Instance->PlusOneJoker->CheckMoney();
    }
    ShowCounter();
}

std::string MoneyManager::ParseMoney(float m, bool _showDecimal, bool /*_showDecimalAfter100K*/,
                                     bool _showDecimalOnAll) const {
    // The shared K/M/B table plus trillions. A row matches strictly above its
    // threshold less one, compared in single precision (above 999 for K, above
    // 999999 for M; 1e9 − 1 and 1e12 − 1 round to 1e9 and 1e12 in a float).
    if (m > 1e12f) return goals::FormatFixed(m / 1e12f, _showDecimalOnAll ? 1 : 0) + "T";
    for (auto it = MYUtility::abbrevations.rbegin(); it != MYUtility::abbrevations.rend(); ++it) {
        const double k = it->first;
        if (m > static_cast<float>(k - 1))
            return goals::FormatFixed(m / static_cast<float>(k), _showDecimalOnAll ? 1 : 0) + it->second;
    }
    return goals::FormatFixed(m, _showDecimal ? 1 : 0);
}

void MoneyManager::AddMoneyWithAnimation(engine::Vec3 _uiPos, float addedToBeMoney) {
    // The payment belongs to the player from now on: the record counts it while it flies.
    _moneyInFlight += addedToBeMoney;
    WriteRecord();
    struct Payment {
        float amount;
        bool _moneyAdded = false;
    };
    auto payment = std::make_shared<Payment>(Payment{addedToBeMoney});
    MyObjectPool* pool = MyObjectPool::Instance;
    engine::Object* canvasObj = _canvas ? _canvas->gameObject() : nullptr;
    // UI world space is screen pixels (top-left origin, y down).
    const engine::Vec3 from{_uiPos.x, _uiPos.y, 0};
    const int w = engine::Screen::width();
    int pieces = 0;
    for (int k = 0; k < kCashPieces && pool; ++k) {
        engine::Object* piece = pool->GetObjectFromPool(kCashPoolName);
        if (!piece) break;
        ++pieces;
        if (canvasObj) piece->transform()->SetParent(canvasObj->transform(), true);
        piece->transform()->SetPosition(from);
        piece->transform()->SetLocalScale({0.9f, 0.9f, 0.9f});
        // dx in [W/-20, W/10); dy in (W/-20, W/10]. Positive dy is upward on screen
        // (screen y grows downward), so the burst spreads mostly up and to the right.
        const int dx = engine::Random::Range(w / -20, w / 10);
        const int dy = engine::Random::Range(w / -20 + 1, w / 10 + 1);
        const engine::Vec3 burst{from.x + static_cast<float>(dx), from.y - static_cast<float>(dy), 0};
        // Linked to the counter: a piece never calls into a destroyed manager.
        tw::DOMove(piece->transform(), burst, 0.3f).SetLink(gameObject()).OnComplete([this, piece, payment] {
            tw::DOScale(piece->transform(), 0.8f, engine::Random::Range(0.5f, 1.0f)).SetDelay(0.3f).SetLink(gameObject());
            engine::Vec3 icon = _moneyIcon ? _moneyIcon->transform()->position() : engine::Vec3{0, 0, 0};
            tw::DOMove(piece->transform(), icon, engine::Random::Range(0.7f, 1.0f))
                .SetDelay(0.3f)
                .SetLink(gameObject())
                .OnComplete([this, piece, payment] {
                    if (!payment->_moneyAdded) {
                        payment->_moneyAdded = true;
                        _moneyInFlight -= payment->amount;
                        AddMoney(payment->amount);
                        SoundController::Play(sound_bank::kCash, 0.6f);
                    }
                    if (MyObjectPool::Instance) MyObjectPool::Instance->SendObjectToPool(piece, kCashPoolName);
                });
        });
    }
    if (pieces == 0) {
        // Nothing can fly (no pool in this scene): pay at once.
        engine::Debug::LogWarning("MoneyManager: no \"cash\" pieces to fly; paying at once");
        payment->_moneyAdded = true;
        _moneyInFlight -= addedToBeMoney;
        AddMoney(addedToBeMoney);
    }
}

void MoneyManager::NoMoneyEffect() {
    SoundController::Play(sound_bank::kNoMoney, 0.6f);
    tw::Kill(transform());
    transform()->SetLocalScale({1, 1, 1});
    tw::DOScale(transform(), 1.2f, 0.15f).SetLoops(2, tw::LoopType::Yoyo);
}
