// JokerBase: arming, the functional-click handler, the looks and the shake.
#include "goals/JokerBase.h"

#include <cmath>
#include <cstdio>

#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridCoinAnimationController.h"
#include "board/MergeManager.h"
#include "board/UndoManager.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

namespace tw = engine::tween;

// ============================================================ helpers

float JokerBase::BuyPrice() {
    return live_record::JokerBuyPrice();
}

// Reads the live amount, not the animated counter. AddMoneyWithAnimation raises _money when its
// first cash piece lands, so a payment still flying does not count before that.
float JokerBase::Money() { return MoneyManager::Instance ? MoneyManager::Instance->_money : 0.0f; }

std::string JokerBase::PriceText(float price) {
    // Whole prices below 1e9 are printed as integers because %g keeps six significant digits:
    // 1234567 would come out as 1.23457e+06. The isfinite test keeps infinity and NaN away from
    // the integer cast.
    if (std::isfinite(price) && std::floor(price) == price && std::fabs(price) < 1e9f)
        return std::to_string(static_cast<long long>(price));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(price));
    return buf;
}

// ============================================================ lifecycle

void JokerBase::Start() {
    // Read once: a price changed in the settings panel shows after the next scene load.
    if (_priceText) _priceText->text = PriceText(BuyPrice());
    // If MoneyManager has not loaded its amount yet, this shows the disabled look; its AddMoney
    // runs CheckMoney again on the jokers registered with JokerManager.
    CheckMoney();
    if (_crossButton) _crossButton->SetActive(false);
}

// ============================================================ arming

void JokerBase::OnClick() {
    JokerManager* manager = JokerManager::Instance;
    if (!manager) return;
    // Another joker armed, the previous effect pending, the stage-complete sequence
    // running, or board input off: the tap is ignored.
    if (CoinInputManager::FunctionalClick || !manager->IsUsableJoker || TargetManager::IsNextTargetAnimation) return;
    if (CoinInputManager::Instance && CoinInputManager::Instance->_ignoreRaycast) return;

    // Having exactly the price is enough: 100 against 100 arms, 99 is refused. Nothing is deducted
    // here; JokerManager::ApplyJoker takes the price after the effect.
    if (Money() < BuyPrice()) {
        if (MoneyManager::Instance) MoneyManager::Instance->NoMoneyEffect();
        NoMoneyAnimation();
        manager->ShowMessage(JokerManager::NoMoneyText(BuyPrice()));
        return;
    }
    CoinInputManager::FunctionalClick = true;
    if (CoinInputManager::Instance)
        CoinInputManager::Instance->AddFunctionalMethod(
            CoinInputManager::FunctionalMethod::Of(this, &JokerBase::CoinSelected));
    // Must be set before JokerOnClick, which returns at once without a CurrentJoker and reads its
    // JokerType to choose the picture.
    manager->CurrentJoker = this;
    manager->HideMessage();
    manager->JokerOnClick();
    SoundController::Play(sound_bank::kArmed, 0.6f);
    if (_crossButton) _crossButton->SetActive(true);
}

void JokerBase::CoinSelected(GridCell* gridCell) {
    if (!gridCell) return;
    // The ring itself is the permission: arming lit it through CoinAnim on cells with coins below
    // the top value, so the value is not compared again here.
    engine::Object* ring = gridCell->MyCoinsAnimationController ? gridCell->MyCoinsAnimationController->JokerDotCircle
                                                                : nullptr;
    if (!ring || !ring->activeSelf()) {
        engine::Debug::Log("JOKER KULLANAMAZSIN");
        // Still armed: the player is told why, and may pick a ringed cell.
        if (JokerManager* manager = JokerManager::Instance)
            manager->ShowMessage(JokerManager::CannotActText(static_cast<int>(JokerType), live_record::MaxCoinValue()));
        SoundController::Play(sound_bank::kNoMoney, 0.4f);
        return;
    }
    // Comes before GoCoin, which applies the effect within the call when there is no picture, so
    // the cell still holds its coins at this point.
    UndoManager::MoveStarts();
    if (_crossButton) _crossButton->SetActive(false);
    if (JokerManager::Instance) JokerManager::Instance->GoCoin(gridCell);
    // Only the handler goes here. FunctionalClick stays true through the flight, so OnClick
    // refuses another joker until ApplyJoker clears it.
    if (CoinInputManager::Instance)
        CoinInputManager::Instance->RemoveFunctionalMethod(
            CoinInputManager::FunctionalMethod::Of(this, &JokerBase::CoinSelected));
}

// Undoes the arming through the manager's shared state, whichever joker is armed; only the cross
// belongs to this button.
void JokerBase::JokerCloseButton() {
    if (MergeManager::Instance) MergeManager::Instance->MergeListDotCircleSetActivity(true);
    CoinInputManager::FunctionalClick = false;
    JokerManager* manager = JokerManager::Instance;
    if (manager) {
        manager->CurrentJoker = nullptr;
        manager->CoinAnim(false);
        if (manager->CurrentJokerObject) manager->CurrentJokerObject->SetActive(false);
        manager->IsUsableJoker = true;
    }
    if (_crossButton) _crossButton->SetActive(false);
}

// ============================================================ looks

void JokerBase::CheckMoney() {
    // Same boundary as the test in OnClick, so a button that looks enabled is not refused for
    // money.
    const bool affordable = !(BuyPrice() > Money());
    if (_enabledSprite) _enabledSprite->SetActive(affordable);
    if (_disabledSprite) _disabledSprite->SetActive(!affordable);
}

void JokerBase::NoMoneyAnimation() {
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    // The old shake is stopped and the position restored before a new one starts, so repeated taps
    // do not add up their offsets.
    tw::Kill(transform());
    if (!rect) return;
    if (_initialPos) rect->anchoredPosition = _initialPos->anchoredPosition;
    // 24 canvas units: a shake of 5 moved the button by 2 or 3 pixels on a phone,
    // which nobody saw.
    engine::tween::DOShakeAnchorPos(rect, 1.0f, kShakeStrength, 10, 10.0f, false, true);
}

void JokerBase::StopAnimation() {
    // Killed first, so that the shake cannot move the button again after it is put back.
    tw::Kill(transform());
    auto* rect = gameObject()->GetComponent<engine::RectTransform>();
    if (rect && _initialPos) rect->anchoredPosition = _initialPos->anchoredPosition;
}
