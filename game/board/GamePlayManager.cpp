// GamePlayManager: state adapter, haptic tick, coin range and the low-value sweep.
#include "board/GamePlayManager.h"
#include "engine/core/math.h"

#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "persistence/LiveRecord.h"
#include "engine/services/services.h"
#include "goals/TargetManager.h"

void GamePlayManager::Awake() { Instance = this; }

void GamePlayManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GamePlayManager::SelectionVibrate() {
    // Same test as the vibration controller (read on every call, so the switch acts
    // at once), then straight to the haptics library.
    if (!live_record::VibrationOn()) return;
    engine::Haptics::Haptic(engine::HapticTypes::Selection);
}

void GamePlayManager::IncreaseCoinValue() {
    if (MyGameData* data = live_record::Data()) {
        data->MaxCoinValueData = live_record::StepUp(live_record::kMaxCoinValue, live_record::MaxCoinValue());
        data->MinCoinValueData = live_record::StepUp(live_record::kMinCoinValue, live_record::MinCoinValue());
    }
    DestoryMinimumValueCoinOnStage();
}

void GamePlayManager::DestoryMinimumValueCoinOnStage() {
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = true;
    const int minValue = live_record::MinCoinValue();
    bool emptied = false;
    if (GridManager::Instance) {
        // Copy: DestroyCoins reaches the merge list, never the cell index, but stay safe.
        std::vector<GridCell*> cells = GridManager::Instance->AllGridCells;
        for (GridCell* cell : cells)
            if (!cell->MyCoins.empty() && cell->Value() < minValue) {
                cell->DestroyCoins();
                emptied = true;
            }
    }
    if (TargetManager::Instance) TargetManager::Instance->RemoveMinCoinValueTargets();
    // Inside a merge press the merge's completion refills the board and opens input.
    // Anywhere else (a saved board restored above the level's range) nothing would:
    // the swept cells would stay empty and the board blocked, so refill on the next frame.
    const bool merging = MergeManager::Instance && !MergeManager::Instance->CanMerge;
    if (emptied && !merging && GridManager::Instance) {
        GridManager::Instance->SetTargetTime(0);
        GridManager::Instance->StartFillTimer();
    }
}
