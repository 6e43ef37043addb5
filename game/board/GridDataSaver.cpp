// GridDataSaver: board snapshot writer.
#include "board/GridDataSaver.h"

#include "persistence/LiveRecord.h"
#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "engine/loop/random.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"

void GridDataSaver::SaveOnStageGridData() {
    MyGameData* data = live_record::Data();
    if (!data || !data->DoneTutorial || !GridManager::Instance) return;
    data->GridData.clear();
    data->GridDataStruct = GridData{0, 0, false};
    // Fetched once, as its value range serves every empty cell in the loop.
    TargetHolder current = TargetManager::Instance ? TargetManager::Instance->SendTheCurrentTarget() : TargetHolder{};
    for (GridCell* cell : GridManager::Instance->AllGridCells) {
        GridData entry;
        // A null cell also takes the other branch, so each place in AllGridCells still gets its
        // entry and later entries do not shift.
        if (cell && !cell->MyCoins.empty() && cell->MyCoins[0]) {
            // The bottom coin speaks for the stack: five coins of value 3 become Value 3, Amount
            // 5.
            entry.Value = cell->MyCoins[0]->SendMyValue();
            entry.Amount = static_cast<int>(cell->MyCoins.size());
        } else {
            // An emptied cell comes back as one new coin: the restored board is full.
            entry.Value = engine::Random::Range(current.LevelCoinMinValue, current.LevelCoinMaxValue);
            entry.Amount = 1;
        }
        entry.IsTutorialCoin = false;
        // Entries carry no row or column; their order alone ties them to cells.
        data->GridData.push_back(entry);
    }
}
