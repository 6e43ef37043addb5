// GoalProgressText (see GoalProgressText.h).
#include "ui/GoalProgressText.h"

#include "engine/ui/ui.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"

namespace ui {

std::string GoalProgressLine(int done, int total) {
    if (total <= 0) return "";
    return std::to_string(done) + " of " + std::to_string(total) + " done";
}

void GoalProgressText::Count(int& done, int& total) {
    // Zeroed first, so without a target manager both counts are 0 and the line comes out empty.
    done = total = 0;
    if (!TargetManager::Instance) return;
    for (TargetCoin* entry : TargetManager::Instance->SendTargetCoinList()) {
        if (!entry || entry->IsDestroyed()) continue;
        ++total;
        // With one destroyed entry and two live ones whose amounts are 0 and 4, done is 1 and
        // total 2: "1 of 2 done".
        if (entry->SendMyMergeAmount() == 0) ++done;
    }
}

void GoalProgressText::Update() {
    if (!Text) return;
    int done = 0, total = 0;
    Count(done, total);
    std::string line = GoalProgressLine(done, total);
    if (line != Text->text) Text->text = std::move(line);
}

}  // namespace ui
