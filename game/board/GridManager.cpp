/*
 * Indexes the cells by column and refills the empty ones, either at once through StartFill or when
 * the timer in Update runs out. Both ways end in FillInEmptyGridCells, which sets _filling and so
 * stops the timer until StartFill or StartFillTimer clears it. Each refill also schedules
 * AfterFilling, which unlocks the board and snaps the coins to rest after one flight time.
 */
#include "board/GridManager.h"

#include <string>

#include "persistence/LiveRecord.h"
#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/CoinMaker.h"
#include "board/GridCell.h"
#include "board/GridDataSaver.h"
#include "board/ShuffleManager.h"
#include "engine/loop/runtime.h"
#include "engine/loop/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "goals/JokerManager.h"
#include "persistence/SaveLoadController.h"
#include "ui/MyUiManager.h"

// ============================================================ lifecycle

void GridManager::Awake() { Instance = this; }

void GridManager::OnDestroy() {
    // Another manager may have taken over Instance by now; its pointer must survive.
    if (Instance == this) Instance = nullptr;
}

void GridManager::Update() {
    if (_filling) return;
    _timer += engine::Time::deltaTime();
    if (_timer >= _fillTargetTime) FillInEmptyGridCells();
}

// ============================================================ indexes

void GridManager::FindColumGridCells() {
    Columns.clear();
    AllGridCells.clear();
    CoinMaker* maker = CoinMaker::Instance;
    if (!maker) return;
    engine::Runtime& rt = engine::Runtime::Current();
    for (int c = 0; maker->Xsize > static_cast<float>(c); ++c) {
        Columns.push_back({});
        for (int r = 0; maker->Ysize > static_cast<float>(r); ++r) {
            engine::Object* o = rt.Find(std::to_string(r) + "-" + std::to_string(c));
            GridCell* cell = o ? o->GetComponent<GridCell>() : nullptr;
            // A missing cell leaves no gap, so cells above it move down one place. On a full board
            // with 4 rows, cell "1-2" has index 2 · 4 + 1 = 9 in AllGridCells.
            if (!cell) continue;
            Columns.back().GridCells.push_back(cell);
            AllGridCells.push_back(cell);
        }
    }
}

GridCell* GridManager::CellAt(int row, int col) const {
    if (col < 0 || col >= ColumnCount()) return nullptr;
    const auto& cells = Columns[static_cast<size_t>(col)].GridCells;
    if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
    return cells[static_cast<size_t>(row)];
}

void GridManager::ClearCells() {
    // Only the pointers are dropped; the cells themselves are not destroyed here.
    Columns.clear();
    AllGridCells.clear();
}

// ============================================================ refill

void GridManager::StartFillTimer() {
    _timer = 0;
    _filling = false;
}

void GridManager::StartFill() {
    _timer = 0;
    // Must be cleared before the call, which returns at once while _filling is set.
    _filling = false;
    FillInEmptyGridCells();
}

bool GridManager::FillCheck() const {
    for (GridCell* cell : AllGridCells)
        if (cell->MyCoins.empty()) return true;
    return false;
}

void GridManager::FillInEmptyGridCells() {
    if (_filling) return;
    _filling = true;
    // Scheduled before the check for empty cells, so input and boosters are released even when
    // there is nothing to fill.
    AfterFilling();
    if (!FillCheck()) return;
    // With the refill toggle of the tester panel (MyUiManager::StateToggle) on, a path
    // being drawn holds the refill back until it ends; off, the path is dropped and the
    // refill runs.
    const bool waitForPath = MyUiManager::Instance && MyUiManager::Instance->StateToggle &&
                             MyUiManager::Instance->StateToggle->isOn();
    if (!waitForPath) {
        if (CoinController::Instance) CoinController::Instance->ClearSelectedGridCellsAndLines();
    } else if (CoinController::Instance && !CoinController::Instance->_selectedGridCells.empty()) {
        // _filling stays true here, so Update does not retry; StartFill or StartFillTimer has to
        // start the refill again.
        return;
    }
    for (Column& column : Columns) {
        // Bottom row first, so one pass is enough. With rows 0 and 1 empty and stacks A and B in
        // rows 2 and 3, row 0 takes A, row 1 takes B, and rows 2 and 3, now empty, get new coins.
        for (size_t r = 0; r < column.GridCells.size(); ++r) {
            GridCell* cell = column.GridCells[r];
            if (cell->MyCoins.empty()) cell->SetNewCoin(cell->GetMyCoins(static_cast<int>(r)));
        }
    }
    // The stacks already hold their new coins although these are still in flight, so the snapshot
    // shows the filled board.
    GridDataSaver::SaveOnStageGridData();
    SaveLoadController::MoveLanded();  // the coins dealt after a stack, a merge or the hammer
}

void GridManager::AfterFilling() {
    engine::tween::DelayedCall(
        live_record::CoinMoveSpeed(),
        [this] {
            if (ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
            if (JokerManager::Instance) JokerManager::Instance->IsUsableJoker = true;
            // Lifts the input block that the low-value sweep in GamePlayManager sets.
            if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
            GridCellsCoinsSetPositions();
        },
        true, gameObject());
}

void GridManager::GridCellsCoinsSetPositions() {
    // Also clears AddedCoinCount and MyCoinsOnMove in every indexed cell, including those that
    // received no coins.
    for (GridCell* cell : AllGridCells) cell->SetMyCoinPositions();
}
