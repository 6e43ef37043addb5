// TargetCoinsDataSaver: goal progress writer.
#include "goals/TargetCoinsDataSaver.h"

#include "persistence/LiveRecord.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/MyGameData.h"

void TargetCoinsDataSaver::SaveTargetCoins() {
    MyGameData* data = live_record::Data();
    if (!data || !data->DoneTutorial || !TargetManager::Instance) return;
    // The list is rebuilt from empty and a null entry still writes 0, so index i stays the
    // goal-bar position that CreateTargets reads back at level start.
    data->TargetCoinAmounts.clear();
    for (TargetCoin* entry : TargetManager::Instance->SendTargetCoinList())
        data->TargetCoinAmounts.push_back(entry ? static_cast<int>(entry->SendMyMergeAmount()) : 0);
}
