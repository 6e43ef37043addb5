// ShuffleManager: stuck check, shuffle button and the shuffle itself.
#include "board/ShuffleManager.h"

#include <utility>

#include "board/CoinMaker.h"
#include "board/GridCell.h"
#include "board/GridDataSaver.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/UndoManager.h"
#include "persistence/LiveRecord.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "goals/JokerBase.h"
#include "persistence/MyGameData.h"
#include "persistence/SaveLoadController.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

// Publishes this component as the shared instance that UndoManager reaches to save and restore
// `rand` and to rerun the stuck check.
void ShuffleManager::Awake() { Instance = this; }

void ShuffleManager::OnDestroy() {
    // Clears the pointer only while it still refers to this object, so a manager that has since
    // taken over stays registered.
    if (Instance == this) Instance = nullptr;
}

// ============================================================ stuck check

void ShuffleManager::CheckHaveStackeableCoins() {
    const bool canMerge = MergeManager::Instance && !MergeManager::Instance->SendMergeList().empty();
    if (canMerge || JokerBase::Money() >= JokerBase::BuyPrice()) {
        ShuffleButtonSetEnabled(false);
        return;
    }
    if (GridManager::Instance) {
        for (GridCell* cell : GridManager::Instance->AllGridCells) {
            // Emptied for each cell because the size test must count one region alone; leftovers
            // from a pair and a single cell would add up to three.
            StackeableGridcells.clear();
            cell->SameValueNeighboursFind(StackeableGridcells);
            if (StackeableGridcells.size() >= 3) {
                ShuffleButtonSetEnabled(false);
                return;
            }
        }
    }
    // Also reached when there is no grid manager, in which case the money alone decides.
    TryShuffleButtonEnabled();
}

void ShuffleManager::TryShuffleButtonEnabled() {
    if (JokerBase::Money() < JokerBase::BuyPrice()) ShuffleButtonSetEnabled(true);
}

void ShuffleManager::ShuffleButtonSetEnabled(bool state) {
    if (_shuffleButton) _shuffleButton->gameObject()->SetActive(state);
}

bool ShuffleManager::ShuffleButtonShown() const {
    return _shuffleButton && _shuffleButton->gameObject()->activeInHierarchy();
}

// ============================================================ the shuffle

void ShuffleManager::ShuffleButtonOnClick() {
    // Must run before the first change: at rest it captures the cells and `rand`, so an undone
    // shuffle deals the same order when repeated.
    UndoManager::MoveStarts();
    ShuffleButtonSetEnabled(false);
    MyGameData* data = live_record::Data();
    if (!data) return;
    SoundController::Play(sound_bank::kShuffle, 0.7f);
    // The snapshot is refreshed from the live board first (a no-op while the tutorial
    // runs), so the shuffle deals out exactly the stacks the player sees.
    GridDataSaver::SaveOnStageGridData();
    ShuffleList(data->GridData);
    if (CoinMaker::Instance) CoinMaker::Instance->CreateGrid();
    // Taken again from the rebuilt board, before MoveLanded marks the save point.
    GridDataSaver::SaveOnStageGridData();
    SaveLoadController::MoveLanded();
}

void ShuffleManager::ShuffleList(std::vector<GridData>& list) {
    for (int n = static_cast<int>(list.size()); n >= 2; --n) {
        // With four entries, n = 4 swaps index 3 with one of 0 to 3, then n = 3 and n = 2 follow.
        // An entry may swap with itself; lists of zero or one entry draw nothing.
        const int k = rand.Next(n);
        std::swap(list[static_cast<size_t>(n - 1)], list[static_cast<size_t>(k)]);
    }
}
