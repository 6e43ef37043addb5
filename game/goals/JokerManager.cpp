// JokerManager: arming, the rings, the picture and the flight.
#include "goals/JokerManager.h"

#include "board/CoinInputManager.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/GridCoinAnimationController.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/ShuffleManager.h"
#include "engine/render/render.h"
#include "engine/loop/ref.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/JokerBase.h"
#include "goals/MoneyManager.h"
#include "persistence/MyGameData.h"

namespace tw = engine::tween;
using engine::Vec3;

void JokerManager::Awake() { Instance = this; }

void JokerManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// ============================================================ arming

void JokerManager::JokerOnClick() {
    if (!CurrentJoker) return;
    JokerBase* button = nullptr;
    if (CurrentJoker->JokerType == JokerBase::Types::plusOne) {
        CurrentJokerObject = _plusOneObject;
        _currentScale = _plusOneObjDefaultScale;
        button = PlusOneJoker;
    } else {
        CurrentJokerObject = _hammerObject;
        _currentScale = _hammerObjDefaultScale;
        button = HammerJoker;
    }
    _tempRectTransform = button ? button->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
    IsUsableJoker = false;
    CoinAnim(true);
    StartJokerAnimation();
    // Only the joker's rings show while it is armed.
    if (MergeManager::Instance) MergeManager::Instance->MergeListDotCircleSetActivity(false);
}

// ============================================================ refusals

void JokerManager::ShowMessage(const std::string& text) {
    if (!_messageObject) return;
    if (_messageText) _messageText->text = text;
    _messageObject->SetActive(true);
    tw::Kill(&_messageObject);
    tw::DelayedCall(kMessageSeconds, [this] { _messageObject->SetActive(false); }, true, gameObject())
        .SetTarget(&_messageObject);
}

void JokerManager::HideMessage() {
    tw::Kill(&_messageObject);
    if (_messageObject) _messageObject->SetActive(false);
}

std::string JokerManager::ShownMessage() const {
    if (!_messageObject || !_messageObject->activeInHierarchy() || !_messageText) return "";
    return _messageText->text;
}

std::string JokerManager::CannotActText(int jokerType, int topValue) {
    const std::string below = std::to_string(topValue);
    return jokerType == static_cast<int>(JokerBase::Types::plusOne) ? "+1 works only on coins below " + below
                                                                      : "Hammer works only on coins below " + below;
}

std::string JokerManager::NoMoneyText(float price) { return "Not enough money: " + JokerBase::PriceText(price) + " needed"; }

// ============================================================ the rings

void JokerManager::CoinAnim(bool state) {
    if (!GridManager::Instance) return;
    const int topValue = live_record::MaxCoinValue();
    for (GridCell* cell : GridManager::Instance->AllGridCells) {
        GridCoinAnimationController* anim = cell->MyCoinsAnimationController;
        if (!anim) continue;
        // Hiding reaches every cell, so no ring outlives the armed joker even on a
        // cell that changed meanwhile.
        if (!state) {
            anim->JokerDotCircleActivity(false);
            continue;
        }
        if (cell->MyCoins.empty()) continue;
        if (cell->Value() < topValue) anim->JokerDotCircleActivity(true);
    }
}

void JokerManager::StartJokerAnimation() {
    if (!CurrentJokerObject) return;
    engine::Transform* t = CurrentJokerObject->transform();
    tw::Kill(t);
    t->SetLocalScale(Vec3(0, 0, 0));
    CurrentJokerObject->SetActive(true);
    const engine::Vec2 at = _tempRectTransform ? _tempRectTransform->anchoredPosition : engine::Vec2(0, 0);
    t->SetLocalPosition(Vec3(at.x, at.y, 0));
    tw::DOScale(t, _currentScale, 0.3f).SetLink(gameObject());
}

void JokerManager::CurrentJokerDisabled() {
    if (!CurrentJokerObject) return;
    tw::Kill(CurrentJokerObject->transform());
    CurrentJokerObject->transform()->SetLocalScale(_currentScale);
    CurrentJokerObject->SetActive(false);
}

// ============================================================ flight and effect

void JokerManager::GoCoin(GridCell* gridCell) {
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = true;
    CoinAnim(false);
    engine::Camera* cam = engine::Camera::main();
    const Vec3 p = cam && gridCell ? cam->WorldToScreenPoint(gridCell->transform()->position()) : Vec3(0, 0, 0);
    JokerBase* joker = CurrentJoker;
    CurrentJoker = nullptr;
    engine::Object* picture = CurrentJokerObject;
    if (!picture) {
        ApplyJoker(joker, gridCell);
        return;
    }
    engine::Transform* t = picture->transform();
    tw::Kill(t);
    // The cell may go with a level rebuilt during the flight: it is held by a handle.
    const engine::Ref<GridCell> cell = gridCell;
    // Under a canvas the world space is screen pixels: the picture flies to the cell's screen point.
    tw::DOMove(t, Vec3(p.x, p.y, 0), 0.5f)
        .SetLink(gameObject())
        .OnComplete([this, t, joker, cell] {
            tw::DOScale(t, 0.0f, 0.2f).SetLink(gameObject()).OnComplete([this, joker, cell] {
                ApplyJoker(joker, cell.get());
            });
        });
}

void JokerManager::ApplyJoker(JokerBase* joker, GridCell* gridCell) {
    // The level was rebuilt while the picture flew (the reload button stays live):
    // the cell is gone, so nothing is applied and nothing is charged.
    if (!joker || !gridCell || gridCell->gameObject()->IsDestroyed()) {
        engine::Debug::Log("Joker: the board changed during the flight; nothing applied, nothing charged");
        if (CurrentJokerObject) CurrentJokerObject->SetActive(false);
        CoinInputManager::FunctionalClick = false;
        IsUsableJoker = true;
        return;
    }
    if (GamePlayManager::Instance) GamePlayManager::Instance->SelectionVibrate();
    joker->Function(gridCell);
    if (MergeManager::Instance) MergeManager::Instance->MergeListDotCircleSetActivity(true);
    if (MoneyManager::Instance) MoneyManager::Instance->RemoveMoney(JokerBase::BuyPrice());
    if (CurrentJokerObject) CurrentJokerObject->SetActive(false);
    CoinInputManager::FunctionalClick = false;
    if (HammerJoker) HammerJoker->CheckMoney();
    if (PlusOneJoker) PlusOneJoker->CheckMoney();
    // The plus-one's own stuck check ran before the price was taken; with the effect
    // over, check again so that a player left stuck without money is offered the
    // shuffle (the hammer's refill completion checks on its own).
    if (IsUsableJoker && ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
}
