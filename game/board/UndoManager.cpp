// UndoManager: the undo point, the at-rest test and the restore.
#include "board/UndoManager.h"

#include <algorithm>

#include "board/Coin.h"
#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridDataSaver.h"
#include "board/GridManager.h"
#include "board/MergeController.h"
#include "board/MergeManager.h"
#include "persistence/LiveRecord.h"
#include "board/ShuffleManager.h"
#include "core/GameStateDataScriptable.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"
#include "persistence/SaveLoadController.h"
#include "services/EventController.h"

using Corvane::GameStatesFactory::GameStateDataScriptable;
using Corvane::GameStatesFactory::GameStateFactory;

// ============================================================ lifecycle

void UndoManager::Awake() { Instance = this; }

void UndoManager::OnDestroy() {
    GameStateDependency::OnDestroy();
    if (Instance == this) Instance = nullptr;
}

void UndoManager::Update() { RefreshLook(); }

void UndoManager::OnStateChangePlayingCallback() { Forget(); }

void UndoManager::RefreshLook() {
    const bool on = Available();
    if (_enabledLook && _enabledLook->activeSelf() != on) _enabledLook->SetActive(on);
    if (_disabledLook && _disabledLook->activeSelf() == on) _disabledLook->SetActive(!on);
}

// ============================================================ the point

void UndoManager::MoveStarts() {
    if (UndoManager* m = Instance) {
        // A move begun while the last one settles joins it: the kept point stays.
        if (BoardAtRest()) m->Capture();
    }
}

void UndoManager::StageClosed() {
    if (Instance) Instance->Forget();
}

bool UndoManager::BoardAtRest() {
    if (!live_record::DoneTutorial() || TargetManager::IsNextTargetAnimation) return false;
    if (GameStateDataScriptable::Asset().CurrentGameState != GameStateFactory::GameStates::PLAYING) return false;
    GridManager* grid = GridManager::Instance;
    if (!grid || grid->AllGridCells.empty() || !grid->_filling) return false;
    if (CoinInputManager::Instance && CoinInputManager::Instance->_ignoreRaycast) return false;
    if (MergeManager::Instance && !MergeManager::Instance->CanMerge) return false;
    if (JokerManager* jm = JokerManager::Instance)
        if (!jm->IsUsableJoker && !jm->CurrentJoker) return false;  // an effect under way (armed is at rest)
    for (GridCell* cell : grid->AllGridCells)
        if (!cell || cell->MyCoinsOnMove || cell->MyCoins.empty()) return false;
    return true;
}

void UndoManager::Capture() {
    MyGameData* data = live_record::Data();
    GridManager* grid = GridManager::Instance;
    if (!data || !grid) return;
    _cells.clear();
    for (GridCell* cell : grid->AllGridCells) {
        Cell c{cell->Value(), static_cast<int>(cell->MyCoins.size()), {}};
        for (Coin* coin : cell->MyCoins) c.tutorial.push_back(coin->TutorialCoin);
        _cells.push_back(std::move(c));
    }
    _mergeOrder.clear();
    if (MergeManager::Instance)
        for (GridCell* cell : MergeManager::Instance->SendMergeList()) {
            auto it = std::find(grid->AllGridCells.begin(), grid->AllGridCells.end(), cell);
            if (it != grid->AllGridCells.end()) _mergeOrder.push_back(static_cast<int>(it - grid->AllGridCells.begin()));
        }
    _money = MoneyManager::Instance ? MoneyManager::Instance->_money + MoneyManager::Instance->MoneyInFlight() : 0;
    _targets.clear();
    if (TargetManager::Instance)
        for (TargetCoin* entry : TargetManager::Instance->SendTargetCoinList())
            _targets.push_back(entry ? entry->_tempMergeAmount : 0);
    _targetAmounts = data->TargetCoinAmounts;
    _minCoin = data->MinCoinValueData;
    _maxCoin = data->MaxCoinValueData;
    _targetIndex = data->CurrentTargetIndex;
    _armed = -1;
    if (JokerManager::Instance && JokerManager::Instance->CurrentJoker)
        _armed = static_cast<int>(JokerManager::Instance->CurrentJoker->JokerType);
    _random = engine::Random::generator();
    if (ShuffleManager::Instance) _shuffleRandom = ShuffleManager::Instance->rand;
    _has = true;
}

bool UndoManager::Available() const {
    if (!_has || !BoardAtRest()) return false;
    const MyGameData* data = live_record::Data();
    if (!data || data->CurrentTargetIndex != _targetIndex) return false;
    if (GridManager::Instance->AllGridCells.size() != _cells.size()) return false;
    if (MoneyManager::Instance && MoneyManager::Instance->MoneyInFlight() != 0) return false;  // it would land later
    if (TargetManager::Instance && TargetManager::Instance->SendTargetCoinList().size() != _targets.size()) return false;
    return true;
}

// ============================================================ the restore

bool UndoManager::Undo() {
    if (!Available()) return false;
    MyGameData* data = live_record::Data();
    GridManager* grid = GridManager::Instance;

    // A booster armed since the move is put down first (free, as its cross does).
    if (JokerManager* jm = JokerManager::Instance)
        if (jm->CurrentJoker) jm->CurrentJoker->JokerCloseButton();
    if (CoinController::Instance) CoinController::Instance->ClearAllData();

    // The board: every cell at rest, then the merge list in its old order.
    data->MinCoinValueData = _minCoin;
    data->MaxCoinValueData = _maxCoin;
    for (size_t i = 0; i < _cells.size(); ++i) {
        GridCell* cell = grid->AllGridCells[i];
        cell->FillAtRest(_cells[i].value, _cells[i].amount);
        for (size_t k = 0; k < cell->MyCoins.size() && k < _cells[i].tutorial.size(); ++k)
            cell->MyCoins[k]->TutorialCoin = _cells[i].tutorial[k];
    }
    if (MergeManager* mm = MergeManager::Instance) {
        std::vector<GridCell*> listed = mm->SendMergeList();
        for (GridCell* cell : listed) mm->RemoveCanMergeList(cell);
        for (int i : _mergeOrder) mm->AddCanMergeList(grid->AllGridCells[static_cast<size_t>(i)]);
        // Cells on a path being drawn had left the list; they come back after the others.
        for (GridCell* cell : grid->AllGridCells)
            if (cell->MyMergeController) cell->MyMergeController->CanIMerge();
        mm->CheckCanMergeList();
    }
    // The snapshot from the restored board (full at rest: no new coin is drawn).
    GridDataSaver::SaveOnStageGridData();
    data->TargetCoinAmounts = _targetAmounts;

    // The goal bar.
    if (TargetManager* tm = TargetManager::Instance) {
        std::vector<TargetCoin*>& entries = tm->SendTargetCoinList();
        for (size_t i = 0; i < entries.size(); ++i) {
            TargetCoin* entry = entries[i];
            if (!entry) continue;
            entry->CheckMarkSetActivity(false);
            entry->SetMyValues(entry->SendMyValue(), static_cast<int>(_targets[i]));
            entry->_mergeAmount = entry->_tempMergeAmount = _targets[i];
        }
    }

    // The money (what the move earned taken back, what it spent returned) and
    // the generators, so that the same move deals the same coins again.
    if (MoneyManager::Instance) MoneyManager::Instance->SetMoney(_money);
    engine::Random::generator() = _random;
    if (ShuffleManager::Instance) {
        ShuffleManager::Instance->rand = _shuffleRandom;
        ShuffleManager::Instance->CheckHaveStackeableCoins();
    }

    // The booster that was armed before the move is armed again.
    if (JokerManager* jm = JokerManager::Instance) {
        JokerBase* joker = _armed == static_cast<int>(JokerBase::Types::hammer)    ? jm->HammerJoker
                           : _armed == static_cast<int>(JokerBase::Types::plusOne) ? jm->PlusOneJoker
                                                                                   : nullptr;
        if (joker) joker->OnClick();
    }

    _has = false;
    engine::Debug::Log("Undo: the last move is taken back");
    if (EventController::Instance) EventController::Instance->UndoEvent();
    SaveLoadController::MoveLanded();  // an undo is a save point, as the move it took back was
    RefreshLook();
    return true;
}
