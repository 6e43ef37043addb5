// MergeController: eligibility, the cell's merge and its completion.
#include "board/MergeController.h"

#include <vector>

#include "board/Coin.h"
#include "board/CoinMovementController.h"
#include "board/GridCell.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "board/PlayRecord.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace {
/// Coins of a merge that earn one extra coin each.
constexpr int kCoinsPerExtraCoin = 5;
}  // namespace

void MergeController::Awake() { _myGridCell = gameObject()->GetComponent<GridCell>(); }

void MergeController::CanIMerge() {
    if (!_myGridCell || !MergeManager::Instance) return;
    if (static_cast<int>(_myGridCell->MyCoins.size()) < play_record::MinMergeAmount())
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
    // The goal entries of this value are lowered here (TargetManager) once the targets land.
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
    TakeMoney();
    _myGridCell->SetMyCoinPositions();
    if (_myGridCell->MyCoinMovementController) _myGridCell->MyCoinMovementController->AddedCoinCount = 0;
    // The stuck check (ShuffleManager) and the board snapshot run here once they land.
}

void MergeController::TakeMoney() {
    // The cell pays MergePayout(coins left) with flying cash from its screen
    // point (main camera); wired when the money lands.
}

void MergeController::PlayParticle() {
    if (!MergeParticle) return;
    MergeParticle->Clear();
    MergeParticle->Play();
}
