// CoinController: path growth (trigger contacts), back-cut (every frame) and
// the stack move (release).
#include "board/CoinController.h"
#include "board/UndoManager.h"

#include <algorithm>

#include "board/Coin.h"
#include "board/CoinInputManager.h"
#include "board/CoinMovementController.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/GridCoinAnimationController.h"
#include "board/GridDataSaver.h"
#include "board/GridManager.h"
#include "board/LineController.h"
#include "board/MergeController.h"
#include "board/MergeManager.h"
#include "persistence/LiveRecord.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "goals/TutorialManager.h"
#include "persistence/SaveLoadController.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"
#include "services/EventController.h"
#include "ui/MyUiManager.h"

namespace {
/// Width of a visible path segment (world units).
constexpr float kSelectedLineWidth = 0.2f;

// Compares pointers only, so a destroyed cell still in the list is found without being touched.
bool Holds(const std::vector<GridCell*>& list, const GridCell* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}
}  // namespace

void CoinController::Awake() { Instance = this; }

void CoinController::Start() {
    if (CoinInputManager::Instance) CoinInputManager::Instance->_coinController = this;
}

// The check keeps a controller that has since taken over Instance: only the current holder clears
// it.
void CoinController::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// Checks each frame that the whole path is still alive before FindNearCoin reads the cells'
// transforms. One destroyed cell drops the entire path, not just that cell.
void CoinController::Update() {
    if (_selectedGridCells.empty()) return;
    // The grid was rebuilt under the path (level reload, shuffle): the path is gone.
    for (GridCell* cell : _selectedGridCells)
        if (cell->IsDestroyed()) {
            ClearAllData();
            // The loop must not go on, because ClearAllData has just emptied the vector it walks.
            return;
        }
    FindNearCoin();
}

GridCell* CoinController::CurrentCell() const {
    return CoinInputManager::Instance ? CoinInputManager::Instance->_currentGridCell : nullptr;
}

void CoinController::SetCurrentCell(GridCell* cell) const {
    if (CoinInputManager::Instance) CoinInputManager::Instance->_currentGridCell = cell;
}

// ---- path ----

void CoinController::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()) return;
    GridCell* cell = other->gameObject()->GetComponent<GridCell>();
    // Empty cells have no value to match, and cells marked by StackGridsMark already belong to a
    // stack under way.
    if (!cell || cell->MyCoins.empty() || cell->MyCoinsOnMove) return;
    GridCell* current = CurrentCell();
    // Without a current cell no path is being drawn, so a contact alone never starts one.
    if (!current || current->MyCoins.empty()) return;
    if (cell->Value() != current->Value()) return;
    AddGridCellTheList(cell);
}

void CoinController::AddGridCellTheList(GridCell* gridCell) {
    if (!gridCell || Holds(_selectedGridCells, gridCell)) return;
    // During the tutorial only the step's tutorial coins join.
    if (!live_record::DoneTutorial() && !TutorialManager::IsTutorialCell(gridCell)) return;
    if (gridCell->MyCoinsAnimationController) gridCell->MyCoinsAnimationController->PlaySelectParticle();
    if (gridCell->MyLineController) {
        gridCell->MyLineController->SetLineWidht(kSelectedLineWidth);
        gridCell->MyLineController->LineClearAndSetNewPositions();
    }
    // A cell on the path is not offered for merging.
    if (MergeManager::Instance) MergeManager::Instance->RemoveCanMergeList(gridCell);
    // Pushed before the pick sound, so the pitch counts this cell: the third cell on the path
    // plays PickPitch(3).
    _selectedGridCells.push_back(gridCell);
    // The segment between two cells belongs to the earlier one, so its line is ended here while
    // CurrentCell() still returns that cell. After SetCurrentCell the new cell would end its line
    // on itself.
    if (GridCell* current = CurrentCell(); current && current->MyLineController)
        current->MyLineController->EndLine(gridCell->transform()->position());
    SetCurrentCell(gridCell);
    SoundController::Play(sound_bank::kPick, 0.6f, sound_bank::PickPitch(static_cast<int>(_selectedGridCells.size())));
    if (GamePlayManager::Instance) GamePlayManager::Instance->SelectionVibrate();
    if (gridCell->MyCoinsAnimationController) gridCell->MyCoinsAnimationController->SelectedImageSetActive(true);
}

// Cuts the path back when the finger or the marker comes closer than _backMoveDistance to an
// earlier cell. The scan runs from the start of the path, so the earliest near cell wins. With
// path A, B, C, D and the marker near B, BackMove(B) leaves A, B; the next index is 2, equal to
// the new size, and the loop ends.
void CoinController::FindNearCoin() {
    CoinInputManager* input = CoinInputManager::Instance;
    engine::Vec3 finger = input ? input->_currentFingerPos : engine::Vec3(0, 0, 0);
    engine::Vec3 marker = transform()->position();
    // The list can shrink under BackMove: re-read its size at every step.
    for (size_t i = 0; i < _selectedGridCells.size(); ++i) {
        GridCell* cell = _selectedGridCells[i];
        // The marker normally lies near the current cell, and there is nothing after it to cut.
        if (cell == CurrentCell()) continue;
        engine::Vec3 at = cell->transform()->position();
        if (glm::length(finger - at) < _backMoveDistance || glm::length(marker - at) < _backMoveDistance)
            BackMove(cell);
    }
}

void CoinController::BackMove(GridCell* newCurrentGridCell) {
    auto it = std::find(_selectedGridCells.begin(), _selectedGridCells.end(), newCurrentGridCell);
    if (it == _selectedGridCells.end()) return;
    // The tail is copied first because each RemoveCoinTheList erases from _selectedGridCells and
    // would invalidate iterators into it.
    std::vector<GridCell*> after(it + 1, _selectedGridCells.end());
    for (GridCell* cell : after) RemoveCoinTheList(cell);
    // RemoveCoinTheList leaves the current cell alone, so it is set here; otherwise it would still
    // point at a cell that has left the path.
    SetCurrentCell(newCurrentGridCell);
}

void CoinController::RemoveCoinTheList(GridCell* gridCell) {
    auto it = std::find(_selectedGridCells.begin(), _selectedGridCells.end(), gridCell);
    if (it == _selectedGridCells.end()) return;
    // A destroyed cell only loses its entry; its controllers are not touched.
    if (gridCell->IsDestroyed()) {
        _selectedGridCells.erase(it);
        return;
    }
    // Undoes the RemoveCanMergeList of AddGridCellTheList by letting the cell check again whether
    // it can be merged.
    if (gridCell->MyMergeController) gridCell->MyMergeController->CanIMerge();
    if (gridCell->MyLineController) {
        gridCell->MyLineController->SetLineWidht(0);
        gridCell->MyLineController->LineClearAndSetNewPositions();
    }
    if (gridCell->MyCoinsAnimationController) gridCell->MyCoinsAnimationController->SelectedImageSetActive(false);
    // CanIMerge above does not touch the path, so `it` is still valid.
    _selectedGridCells.erase(it);
}

// ---- stack ----

void CoinController::StackTheCoins() {
    // Counted before the target is taken off the path, so the target is included.
    const size_t n = _selectedGridCells.size();
    // During the tutorial a path shorter than the step's StackAmount does not stack.
    const bool tutorial = !live_record::DoneTutorial();
    // Clamped before the cast: a StackAmount of -1 would turn into a huge size_t that no path
    // could reach.
    const size_t tutorialMinimum =
        tutorial && TutorialManager::Instance
            ? static_cast<size_t>(std::max(0, TutorialManager::Instance->CurrentTutorialData.StackAmount))
            : 0;
    // At least three cells are needed, the target included. With a tutorial StackAmount of 5, a
    // path of four is dropped.
    if (n > 2 && n >= tutorialMinimum) {
        UndoManager::MoveStarts();
        if (tutorial) TutorialCheck();
        if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = true;
        // Must run while the target is still on the path, so that it is marked too and
        // OnTriggerEnter refuses it.
        StackGridsMark();
        if (EventController::Instance) {
            // The target's own coins count as well: cells holding 2, 3 and 4 coins report 9.
            int coins = 0;
            for (GridCell* cell : _selectedGridCells) coins += static_cast<int>(cell->MyCoins.size());
            EventController::Instance->SetStackCoinCount(coins);
            EventController::Instance->StackCoinCountEvent();
        }
        GridCell* target = _selectedGridCells.back();
        // Taken off the path so the loop below does not collect the target's own coins and add
        // them to it a second time.
        RemoveCoinTheList(target);
        for (GridCell* cell : _selectedGridCells) {
            // Each cell is emptied from the end of its list, in path order: A [a0, a1] and B [b0]
            // give a1, a0, b0. The test before the decrement stops the unsigned index at zero.
            for (size_t i = cell->MyCoins.size(); i-- > 0;) {
                Coin* coin = cell->MyCoins[i];
                coin->StopScaleAnimation();
                coin->TickOnLanding = true;
                _stackCoins.push_back(coin);
            }
        }
        // Must come before ClearAllData, which empties _stackCoins.
        MoveCoins(target);
        ClearAllData();
        return;
    }
    DropPath();
}

void CoinController::DropPath() {
    // With the refill toggle on, a refill held back during the drag runs on the next frame.
    if (MyUiManager::Instance && MyUiManager::Instance->StateToggle && MyUiManager::Instance->StateToggle->isOn() &&
        GridManager::Instance) {
        // The target time is zeroed before the timer starts, so no wait is left over.
        GridManager::Instance->SetTargetTime(0);
        GridManager::Instance->StartFillTimer();
    }
    ClearAllData();
}

void CoinController::MoveCoins(GridCell* targetGridCell) {
    // All coins join the target's list before the movement starts and the grid is saved, so the
    // save already has them there.
    for (Coin* coin : _stackCoins) targetGridCell->AddMyCoinList(coin);
    if (targetGridCell->MyCoinMovementController)
        targetGridCell->MyCoinMovementController->NewCoinsStartMove(true, 0, live_record::CoinMoveSpeed());
    GridDataSaver::SaveOnStageGridData();
    SaveLoadController::MoveLanded();  // the stack is kept while its coins fly
}

void CoinController::StackGridsMark() {
    for (GridCell* cell : _selectedGridCells) cell->MyCoinsOnMove = true;
}

void CoinController::ClearSelectedGridCellsAndLines() {
    // Copy: CanIMerge may reach code that reads the path.
    std::vector<GridCell*> cells = _selectedGridCells;
    for (GridCell* cell : cells) {
        if (cell->IsDestroyed()) continue;  // gone with its grid: never re-listed
        // Runs for every living cell, so each one taken off the merge list by the path is checked
        // again.
        if (cell->MyMergeController) cell->MyMergeController->CanIMerge();
        if (cell->MyLineController) cell->MyLineController->SetLineWidht(0);
        if (cell->MyCoinsAnimationController) cell->MyCoinsAnimationController->SelectedImageSetActive(false);
    }
    SetCurrentCell(nullptr);
    _selectedGridCells.clear();
}

void CoinController::ClearAllData() {
    ClearSelectedGridCellsAndLines();
    // Forgets the pointers only; the coins now belong to the target's list.
    _stackCoins.clear();
    SetCurrentCell(nullptr);
}

void CoinController::TutorialCheck() {
    // The merge button does nothing while the tutorial's stack flies.
    if (MergeManager::Instance) MergeManager::Instance->CanMerge = false;
    // Waits the time of one coin flight. The callback captures nothing and looks the managers up
    // when it fires, so one that has gone by then is skipped.
    engine::tween::DelayedCall(
        live_record::CoinMoveSpeed(),
        [] {
            if (MergeManager::Instance) MergeManager::Instance->CanMerge = true;
            if (auto* tm = TutorialManager::Instance) {
                // A step with CoinValue 2 leads to tutorial 1, any other value to tutorial 3. The
                // step is switched before MergeTutorial is called.
                tm->SetCurrentTutorial(tm->CurrentTutorialData.CoinValue == 2 ? 1 : 3);
                tm->MergeTutorial();
            }
        },
        true, gameObject());
}
