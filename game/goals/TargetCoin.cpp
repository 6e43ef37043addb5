// TargetCoin: filling an entry, the count-down and the tick.
#include "goals/TargetCoin.h"
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "goals/GoalsText.h"
#include "goals/TargetCoinsDataSaver.h"
#include "goals/TargetManager.h"
#include "persistence/SaveLoadController.h"
#include "services/EventController.h"

void TargetCoin::SetMyValues(int myValue, int mergeAmount) {
    KillCountDown();
    _myValue = myValue;
    if (_myValueTEXT) _myValueTEXT->text = std::to_string(myValue);
    _mergeAmount = _tempMergeAmount = static_cast<float>(mergeAmount);
    if (_mergeAmountText) _mergeAmountText->text = std::to_string(mergeAmount);
    if (_mergeAmount == 0) CheckMarkSetActivity(true);
    const int m = engine::Resources::Count("CoinMaterials");
    if (m > 0) {
        int k = (myValue - 1) % m;
        if (k < 0) k += m;  // values below 1 still pick a picture
        SetImage(k);
    }
}

void TargetCoin::DecreaseAmount(int value) {
    if (_mergeAmount <= 0) return;
    _tempMergeAmount = std::max(0.0f, _tempMergeAmount - static_cast<float>(engine::SatAdd(value, 1)));
    // A merge arriving during a count-down starts from the number shown now. The earlier
    // count-down is stopped, so that only one tween writes the display and the
    // completion below runs once, at the exact remainder.
    KillCountDown();
    _countDown = engine::tween::To([this] { return _mergeAmount; },
                                   [this](float v) {
                                       _mergeAmount = v;
                                       ShowAmount();
                                   },
                                   _tempMergeAmount, kCountDownDuration)
                     .SetLink(gameObject())
                     .OnComplete([this] { OnCountDownComplete(); });
}

void TargetCoin::OnCountDownComplete() {
    _mergeAmount = _tempMergeAmount;  // the tween ends on it; keep it exact
    ShowAmount();
    if (_mergeAmount == 0) {
        if (_mergeAmountText) _mergeAmountText->gameObject()->SetActive(false);
        CheckMarkSetActivity(true);
        if (TargetManager::Instance) TargetManager::Instance->CheckTargetComplete();
        if (EventController::Instance) EventController::Instance->TargetCoinCompletedEvent();
        PlayParticle();
    }
    TargetCoinsDataSaver::SaveTargetCoins();
    SaveLoadController::MoveLanded();  // the goal's new count
}

void TargetCoin::ShowAmount() {
    if (_mergeAmountText) _mergeAmountText->text = goals::FormatFixed(_mergeAmount, 0);
}

void TargetCoin::KillCountDown() {
    if (_countDown.IsActive()) _countDown.Kill(false);
}

void TargetCoin::SetImage(int value) {
    if (value < 0 || value >= static_cast<int>(_sprites.size())) {
        engine::Debug::LogWarning("TargetCoin: no coin picture " + std::to_string(value) + " (the entry has " +
                                  std::to_string(_sprites.size()) + ")");
        return;
    }
    if (!coinImage) return;
    coinImage->sprite = _sprites[static_cast<size_t>(value)];
    // The pictures are the coin materials: the entry shows the colour of its coins.
    if (auto mat = engine::LoadMaterial(coinImage->sprite)) coinImage->color = mat->color;
}

void TargetCoin::CheckMarkSetActivity(bool state) {
    if (_checkMark) _checkMark->SetActive(state);
    if (_mergeAmountText) _mergeAmountText->gameObject()->SetActive(!state);
}

void TargetCoin::PlayParticle() {
    if (!_confetti) return;
    _confetti->Stop();
    _confetti->Play();
}
