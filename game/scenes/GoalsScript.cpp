// Script commands and dump keys of the goals, the money and the screens.
//
//   set money N          the money becomes N at once (through MoneyManager; the
//                        counter shows it)
//   set target-index N   plays target set N: the index is set, the set's range and
//                        goal amounts are cleared and the level is rebuilt
// Dump: "money" (the amount), "moneyText" (what the counter shows), "targetIndex",
//       "targets" ([{"value","remaining","done"}] in goal-bar order; remaining is the
//       exact remainder), "stageComplete", "popup", "screens" (names of the screens
//       shown), "refillToggle".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "goals/GoalsRecord.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "levels/LevelManager.h"
#include "persistence/MyGameData.h"
#include "scenes/HudScene.h"
#include "scenes/SetCommand.h"
#include "ui/MyUiManager.h"

namespace hud {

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
    MyGameData* data = goals::Data();
    if (!data) throw Error("set target-index: no save record is loaded");
    data->CurrentTargetIndex = index;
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
    MyGameData* data = goals::Data();
    state["targetIndex"] = data ? nlohmann::json(data->CurrentTargetIndex) : nlohmann::json(nullptr);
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
    nlohmann::json screens = nlohmann::json::array();
    for (const char* name : {kMainMenuCanvasName, kGamePlayCanvasName, kStageCompleteCanvasName, kStageFailCanvasName})
        if (engine::UI::FindShown(name)) screens.push_back(name);
    state["screens"] = std::move(screens);
    state["refillToggle"] = MyUiManager::Instance && MyUiManager::Instance->StateToggle
                                ? nlohmann::json(MyUiManager::Instance->StateToggle->isOn())
                                : nlohmann::json(nullptr);
}

}  // namespace

void RegisterGoalsScript() {
    scenes::RegisterSetCommand("money", SetMoney, "set money N");
    scenes::RegisterSetCommand("target-index", SetTargetIndex, "set target-index N");
    engine::script::RegisterDump(DumpGoals);
}

}  // namespace hud
