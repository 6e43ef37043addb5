#include "board/Coin.h"
#include "engine/core/math.h"

#include <string>

#include "board/CoinFace.h"
#include "board/GridCell.h"
#include "board/MergeController.h"
#include "board/MyObjectPool.h"
#include "persistence/LiveRecord.h"
#include "board/GamePlayManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"
#include "engine/loop/random.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/tween/tween.h"

namespace tw = engine::tween;

namespace {
const engine::Vec3 kRest{Coin::kRestingScale, Coin::kRestingScale, Coin::kRestingScale};
}

// ============================================================ lifecycle

void Coin::Awake() {
    _mRenderer = _coinModel ? _coinModel->GetComponentInChildren<engine::MeshRenderer>(true) : nullptr;
}

void Coin::OnEnable() {
    TickOnLanding = false;
    if (!_coinModel) return;
    // A pulse left running when the coin went back to the pool must not follow it out.
    tw::Kill(_coinModel->transform());
    _coinModel->transform()->SetLocalScale(kRest);
    _coinModel->transform()->SetLocalPosition({0, 0, 0});
}

// ============================================================ value

int Coin::GetRandomCoinValue() {
    const int minValue = live_record::MinCoinValue();
    const int maxValue = live_record::MaxCoinValue();
    const int r = engine::Random::Range(0, 100);
    if (live_record::MaxCoinValuePossibility() > static_cast<float>(r)) return maxValue;
    return engine::Random::Range(minValue, maxValue);  // min when the bounds are equal
}

void Coin::SetMyValue(int value) {
    const int m = engine::Resources::Count("CoinMaterials");
    if (m > 0) {
        const int index = ((value % m) + m) % m;  // negative values still pick a material
        SetMyMaterial(std::to_string(index));
    } else {
        engine::Debug::LogWarning("Coin: no materials under CoinMaterials; coin " + std::to_string(value) +
                                  " keeps its colour");
    }
    _myValue = value;
    const std::string text = std::to_string(value);
    if (_topValueText) _topValueText->text = text;
    if (_downValueText) _downValueText->text = text;
    CheckMyValue();
}

void Coin::SetMyMaterial(const std::string& value) {
    MyMaterialInstance = engine::LoadMaterial("CoinMaterials/New Material " + value);
    if (_mRenderer && MyMaterialInstance) _mRenderer->material = MyMaterialInstance;
    // The digits in the ink that reads on this face: dark on the light colours.
    if (MyMaterialInstance) {
        const engine::Color ink = coin_face::DigitInk(MyMaterialInstance->color);
        if (_topValueText) _topValueText->color = ink;
        if (_downValueText) _downValueText->color = ink;
    }
}

void Coin::CheckMyValue() {
    // A value above the range of new coins, but not above the last goal entry, moves the
    // range up (and sweeps the cells below it).
    if (!TargetManager::Instance || TargetManager::Instance->targetCoins.empty()) return;
    const TargetCoin* last = TargetManager::Instance->targetCoins.back();
    MyGameData* data = live_record::Data();
    if (!last || !data) return;
    if (last->_myValue >= _myValue && _myValue > live_record::MaxCoinValue() && GamePlayManager::Instance)
        GamePlayManager::Instance->IncreaseCoinValue();
}

// ============================================================ merge

void Coin::MoveForMerge(float mergeSpeed) {
    tw::DOLocalMove(transform(), {0, 0, 0}, mergeSpeed).SetLink(gameObject());
    tw::DelayedCall(mergeSpeed, [this] { MoveForMergeOnComplete(); }, true, gameObject()).SetTarget(this);
}

void Coin::MoveForMergeOnComplete() {
    // A flight still running (a merge pressed while a stack flies) belongs to the
    // coin's old use: the pooled coin must not keep its arc or land in the old cell.
    tw::Kill(this);
    tw::Kill(transform());
    if (_myGridCell) _myGridCell->RemoveMyCoinList(this);
    ClearMyData();
    if (MyObjectPool::Instance) MyObjectPool::Instance->SendObjectToPool(gameObject(), kPoolName);
}

void Coin::IncreaseSelfValueAfterMerge(float mergeSpeed, int mergeCount) {
    tw::DelayedCall(
        mergeSpeed,
        [this, mergeCount] {
            SetMyValue(engine::SatAdd(_myValue, 1));
            ScaleAnimation(1.3f, 2, 0.2f);
            if (_myGridCell && _myGridCell->MyMergeController)
                _myGridCell->MyMergeController->AddCoinAfterMerge(mergeCount, _myValue, _myGridCell);
        },
        true, gameObject())
        .SetTarget(this);
}

// ============================================================ pool

void Coin::ClearMyData() {
    _myGridCell = nullptr;
    // A recycled coin never carries the tutorial mark of an earlier use.
    TutorialCoin = false;
    transform()->SetParent(nullptr, true);
}

void Coin::DestroySelf() {
    // Pending merge calls and flights of this coin belong to its old use.
    tw::Kill(this);
    tw::Kill(transform());
    if (_coinModel) _coinModel->SetActive(false);
    ClearMyData();
    if (_coinModel) _coinModel->SetActive(true);
    if (MyObjectPool::Instance) MyObjectPool::Instance->SendObjectToPool(gameObject(), kPoolName);
}

// ============================================================ scale animations

void Coin::ScaleAnimation(float scaleMultiply, int loopCount, float duration) {
    if (!_coinModel) return;
    engine::Transform* model = _coinModel->transform();
    tw::Kill(model);
    model->SetLocalScale(kRest);
    model->SetLocalPosition({0, 0, 0});
    tw::DOScale(model, kRestingScale * scaleMultiply, duration).SetLoops(loopCount, tw::LoopType::Yoyo).SetLink(_coinModel);
}

void Coin::StopScaleAnimation() {
    if (!_coinModel) return;
    engine::Transform* model = _coinModel->transform();
    tw::Kill(model);
    tw::DOScale(model, kRestingScale, 0.2f).SetLink(_coinModel);
    // A hint's lift settles back too.
    if (model->localPosition() != engine::Vec3(0, 0, 0)) tw::DOLocalMove(model, {0, 0, 0}, 0.2f).SetLink(_coinModel);
}

void Coin::HintAnimation(float lift, float duration) {
    if (!_coinModel) return;
    engine::Transform* model = _coinModel->transform();
    tw::Kill(model);
    model->SetLocalScale(kRest);
    model->SetLocalPosition({0, 0, 0});
    tw::DOScale(model, kRestingScale * 1.1f, duration).SetLoops(-1, tw::LoopType::Yoyo).SetLink(_coinModel);
    // Up at once, then a bob that never comes down below kHintLow of the lift: the
    // hinted coins stand raised in any still of the board.
    engine::Object* link = _coinModel;
    tw::DOLocalMoveY(model, lift, 0.25f)
        .SetEase(tw::Ease::OutBack)
        .SetLink(link)
        .OnComplete([model, link, lift, duration] {
            tw::DOLocalMoveY(model, lift * kHintLow, duration).SetLoops(-1, tw::LoopType::Yoyo).SetLink(link);
        });
}
