// MergeController: eligibility, the cell's merge and its completion.
#include "board/MergeController.h"

#include <vector>

#include "board/Coin.h"
#include "board/CoinMovementController.h"
#include "board/GridCell.h"
#include "board/GridDataSaver.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "persistence/LiveRecord.h"
#include "board/ShuffleManager.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "goals/MoneyManager.h"
#include "goals/TargetManager.h"
#include "persistence/SaveLoadController.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

namespace {
/// Coins of a merge that earn one extra coin each.
constexpr int kCoinsPerExtraCoin = 5;
}  // namespace

void MergeController::Awake() { _myGridCell = gameObject()->GetComponent<GridCell>(); }

void MergeController::CanIMerge() {
    if (!_myGridCell || !MergeManager::Instance) return;
    if (static_cast<int>(_myGridCell->MyCoins.size()) < live_record::MinMergeAmount())
        MergeManager::Instance->RemoveCanMergeList(_myGridCell);
    else
        MergeManager::Instance->AddCanMergeList(_myGridCell);
}

void MergeController::MergeDotCircleActivity(bool state) {
    if (_mergeDotCircle) _mergeDotCircle->SetActive(state);
}

void MergeController::StartMerge(float mergeSpeed) {
    if (!_myGridCell || _myGridCell->MyCoins.empty()) return;
    const int count = static_cast<int>(_myGridCell->MyCoins.size());
    // The collapsing cell takes no part in a path until MergeOnComplete: its coins
    // leave and change value under the path, and a stack of it would mix values.
    _myGridCell->MyCoinsOnMove = true;
    // The goal entries of this value go down by `count` (the manager adds the one back).
    if (TargetManager::Instance)
        TargetManager::Instance->TargetCoinsChangeValue(_myGridCell->Value(), count - 1, _myGridCell->MyCoins[0]);
    // Copy: the coins leave the stack only later, but the list must not be walked live.
    std::vector<Coin*> coins = _myGridCell->MyCoins;
    for (int i = count - 1; i >= 1; --i) coins[static_cast<size_t>(i)]->MoveForMerge(mergeSpeed);
    coins[0]->IncreaseSelfValueAfterMerge(mergeSpeed, count);
    engine::tween::DelayedCall(mergeSpeed + 0.1f, [this] { MergeOnComplete(); }, true, gameObject());
}

void MergeController::AddCoinAfterMerge(int mergeCount, int lastCoinValue, GridCell* lastCoinGridCell) {
    if (mergeCount < kCoinsPerExtraCoin || !lastCoinGridCell || !MyObjectPool::Instance) return;
    const int extra = mergeCount / kCoinsPerExtraCoin;
    for (int k = 0; k < extra; ++k) {
        engine::Object* obj = MyObjectPool::Instance->GetObjectFromPool(Coin::kPoolName);
        Coin* coin = obj ? obj->GetComponent<Coin>() : nullptr;
        if (!coin) return;
        obj->transform()->SetPosition(_myGridCell ? _myGridCell->transform()->position()
                                                  : lastCoinGridCell->transform()->position());
        coin->SetMyValue(lastCoinValue);
        coin->ScaleAnimation(1.3f, 2, 0.2f);
        lastCoinGridCell->AddMyCoinList(coin);
    }
}

void MergeController::MergeOnComplete() {
    if (!_myGridCell) return;
    _myGridCell->MyCoinsOnMove = false;
    PlayParticle();
    if (!_myGridCell->MyCoins.empty())
        SoundController::Play(sound_bank::kPop, 0.8f, sound_bank::PopPitch(_myGridCell->Value()));
    TakeMoney();
    _myGridCell->SetMyCoinPositions();
    if (_myGridCell->MyCoinMovementController) _myGridCell->MyCoinMovementController->AddedCoinCount = 0;
    if (ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
    GridDataSaver::SaveOnStageGridData();
    SaveLoadController::MoveLanded();  // the merged cell and its payout
}

void MergeController::TakeMoney() {
    if (!_myGridCell || !MoneyManager::Instance) return;
    const int coins = static_cast<int>(_myGridCell->MyCoins.size());
    engine::Camera* cam = engine::Camera::main();
    engine::Vec3 screen = cam ? cam->WorldToScreenPoint(_myGridCell->transform()->position()) : engine::Vec3(0);
    MoneyManager::Instance->AddMoneyWithAnimation(engine::Vec3(screen.x, screen.y, 0),
                                                  static_cast<float>(MergePayout(coins)));
}

void MergeController::PlayParticle() {
    if (!MergeParticle) return;
    MergeParticle->Clear();
    MergeParticle->Play();
}
