// Dump keys of the boosters, the shuffle and the hints.
//
// Dump: "joker" {"armed": "hammer" | "plusOne" | null, "usable"},
//       "shuffleButton" (shown), "hint" ([row,col] pairs of the cells whose coins
//       pulse as a hint).
#include <nlohmann/json.hpp>

#include "board/GridCell.h"
#include "board/Helper.h"
#include "board/ShuffleManager.h"
#include "engine/script/script.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "scenes/JokerScene.h"

namespace jokers {
namespace {

void DumpJokers(nlohmann::json& state) {
    if (JokerManager* jm = JokerManager::Instance) {
        nlohmann::json joker;
        if (!jm->CurrentJoker)
            joker["armed"] = nullptr;
        else
            joker["armed"] = jm->CurrentJoker->JokerType == JokerBase::Types::plusOne ? "plusOne" : "hammer";
        joker["usable"] = jm->IsUsableJoker;
        state["joker"] = joker;
    }
    if (ShuffleManager::Instance) state["shuffleButton"] = ShuffleManager::Instance->ShuffleButtonShown();
    if (Helper::Instance) {
        nlohmann::json cells = nlohmann::json::array();
        for (GridCell* cell : Helper::Instance->HintedCells()) cells.push_back({cell->Row(), cell->myXindex});
        state["hint"] = cells;
    }
}

}  // namespace

void RegisterJokerScript() { engine::script::RegisterDump(DumpJokers); }

}  // namespace jokers
