// Script commands and dump keys of the goals, the money, the tutorial and the
// booster row.
//
//   set money N          the money becomes N at once (through MoneyManager; the
//                        counter shows it)
//   set target-index N   plays target set N: the index is set, the set's range and
//                        goal amounts are cleared and the level is rebuilt
// Dump: "money" (the amount), "moneyText" (what the counter shows), "targetIndex",
//       "targets" ([{"value","remaining","done"}] in goal-bar order; remaining is the
//       exact remainder), "stageComplete", "popup", "tutorial" {done, step, caption,
//       hand}, "joker" {"armed": "hammer" | "plusOne" | null, "usable",
//       "message" (the refusal line shown, "" when none)},
//       "shuffleButton" (shown), "hint" ([row,col] pairs of the cells whose coins
//       pulse as a hint).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/GridCell.h"
#include "board/Helper.h"
#include "board/ShuffleManager.h"
#include "board/UndoManager.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "goals/TutorialManager.h"
#include "levels/LevelManager.h"
#include "persistence/MyGameData.h"
#include "scenes/GoalsScene.h"
#include "scenes/SetCommand.h"

namespace goals {

namespace {

using engine::script::Error;

void SetMoney(engine::script::Context&, const std::vector<std::string>& args) {
    if (args.size() != 1) throw Error("set money: usage: set money N");
    const int amount = engine::script::ParseInt(args[0]);
    if (!MoneyManager::Instance) throw Error("set money: there is no money counter in this scene");
    MoneyManager::Instance->SetMoney(static_cast<float>(amount));
}

void SetTargetIndex(engine::script::Context&, const std::vector<std::string>& args) {
    if (args.size() != 1) throw Error("set target-index: usage: set target-index N");
    const int index = engine::script::ParseInt(args[0]);
    if (index < 0) throw Error("set target-index: the index must be 0 or more, not " + args[0]);
    MyGameData* data = live_record::Data();
    if (!data) throw Error("set target-index: no save record is loaded");
    data->CurrentTargetIndex = live_record::Hold(live_record::kCurrentTargetIndex, index);
    data->TargetCoinAmounts.clear();
    data->GridData.clear();
    data->MaxCoinValueData = 0;
    data->MinCoinValueData = 0;
    if (LevelManager::Instance) LevelManager::Instance->RetryLevel();
}

void DumpGoals(nlohmann::json& state) {
    if (MoneyManager::Instance) {
        state["money"] = MoneyManager::Instance->SendCurrentMoney();
        state["moneyText"] = MoneyManager::Instance->_coinAmountText ? MoneyManager::Instance->_coinAmountText->text
                                                                     : std::string();
    } else {
        state["money"] = nullptr;
        state["moneyText"] = nullptr;
    }
    MyGameData* data = live_record::Data();
    state["targetIndex"] = data ? nlohmann::json(live_record::CurrentTargetIndex()) : nlohmann::json(nullptr);
    nlohmann::json targets = nlohmann::json::array();
    if (TargetManager::Instance)
        for (TargetCoin* entry : TargetManager::Instance->SendTargetCoinList())
            if (entry)
                targets.push_back({{"value", entry->SendMyValue()},
                                   {"remaining", entry->_tempMergeAmount},
                                   {"done", entry->SendMyMergeAmount() == 0}});
    state["targets"] = std::move(targets);
    state["stageComplete"] = TargetManager::IsNextTargetAnimation;
    const engine::Object* popUp = TargetManager::Instance ? TargetManager::Instance->_popUp : nullptr;
    state["popup"] = popUp && popUp->activeInHierarchy();
}

void DumpTutorial(nlohmann::json& state) {
    auto* tm = TutorialManager::Instance;
    nlohmann::json t;
    t["done"] = TutorialDone();
    if (tm && !TutorialDone() && tm->CurrentIndex() >= 0)
        t["step"] = tm->CurrentIndex();
    else
        t["step"] = nullptr;
    const std::string caption = tm ? tm->ShownCaption() : "";
    if (caption.empty())
        t["caption"] = nullptr;
    else
        t["caption"] = caption;
    t["hand"] = tm && tm->_hand && tm->_hand->gameObject()->activeInHierarchy();
    state["tutorial"] = t;
}

void DumpJokers(nlohmann::json& state) {
    if (JokerManager* jm = JokerManager::Instance) {
        nlohmann::json joker;
        if (!jm->CurrentJoker)
            joker["armed"] = nullptr;
        else
            joker["armed"] = jm->CurrentJoker->JokerType == JokerBase::Types::plusOne ? "plusOne" : "hammer";
        joker["usable"] = jm->IsUsableJoker;
        joker["message"] = jm->ShownMessage();
        state["joker"] = joker;
    }
    if (ShuffleManager::Instance) state["shuffleButton"] = ShuffleManager::Instance->ShuffleButtonShown();
    state["undo"] = {{"available", UndoManager::Instance && UndoManager::Instance->Available()}};
    if (Helper::Instance) {
        nlohmann::json cells = nlohmann::json::array();
        for (GridCell* cell : Helper::Instance->HintedCells()) cells.push_back({cell->Row(), cell->myXindex});
        state["hint"] = cells;
    }
}

}  // namespace

void RegisterGoalsScript() {
    scenes::RegisterSetCommand("money", SetMoney, "set money N");
    scenes::RegisterSetCommand("target-index", SetTargetIndex, "set target-index N");
    engine::script::RegisterDump(DumpGoals);
    engine::script::RegisterDump(DumpTutorial);
    engine::script::RegisterDump(DumpJokers);
}

}  // namespace goals
