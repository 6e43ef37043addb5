// Dump keys of the screens.
//
// Dump: "screens" (names of the screens shown), "refillToggle" (the tester
//       panel's toggle; null without one).
#include <nlohmann/json.hpp>

#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "scenes/UiScene.h"
#include "ui/MyUiManager.h"

namespace ui {

namespace {

void DumpScreens(nlohmann::json& state) {
    nlohmann::json screens = nlohmann::json::array();
    for (const char* name : {kMainMenuCanvasName, kGamePlayCanvasName, kStageCompleteCanvasName, kStageFailCanvasName})
        if (engine::UI::FindShown(name)) screens.push_back(name);
    state["screens"] = std::move(screens);
    state["refillToggle"] = MyUiManager::Instance && MyUiManager::Instance->StateToggle
                                ? nlohmann::json(MyUiManager::Instance->StateToggle->isOn())
                                : nlohmann::json(nullptr);
}

}  // namespace

void RegisterUiScript() { engine::script::RegisterDump(DumpScreens); }

}  // namespace ui
