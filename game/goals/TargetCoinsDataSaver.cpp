// TargetCoinsDataSaver: goal progress writer.
#include "goals/TargetCoinsDataSaver.h"

#include "goals/GoalsRecord.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"

void TargetCoinsDataSaver::SaveTargetCoins() {
    MyGameData* data = goals::Data();
    if (!data || !data->DoneTutorial || !TargetManager::Instance) return;
    data->TargetCoinAmounts.clear();
    // A null entry still takes a slot, as 0, because CreateTargets matches amounts to targets by
    // index. An entry in mid-count is saved at its shown number, and its own completion saves
    // again.
    for (TargetCoin* entry : TargetManager::Instance->SendTargetCoinList())
        data->TargetCoinAmounts.push_back(entry ? static_cast<int>(entry->SendMyMergeAmount()) : 0);
}
