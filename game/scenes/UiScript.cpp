// Dump keys of the screens.
//
// Dump: "screens" (names of the screens shown), "refillToggle" (the tester
//       panel's toggle; null without one), "hud" {"screen": [w, h], "layout": "portrait" |
//       "landscape", "unit" (pixels per HUD unit), "header" (the header's text),
//       "goalProgress": {"done", "total", "text"}}.
#include <nlohmann/json.hpp>

#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "scenes/UiScene.h"
#include "ui/GoalProgressText.h"
#include "ui/HudLayout.h"
#include "ui/MyUiManager.h"
#include "ui/UIManager.h"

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

void DumpHud(nlohmann::json& state) {
    engine::Runtime& rt = engine::Runtime::Current();
    const HudBoxes layout = HudLayoutFor(rt.input().screen, rt.options().development);
    nlohmann::json hud;
    hud["screen"] = {rt.input().screen.x, rt.input().screen.y};
    hud["layout"] = layout.landscape ? "landscape" : "portrait";
    hud["unit"] = layout.unit;
    const engine::Object* managers = rt.Find("HudManagers");
    const UIManager* ui = managers ? managers->GetComponent<UIManager>() : nullptr;
    hud["header"] = ui && ui->LevelNumberText ? nlohmann::json(ui->LevelNumberText->text) : nlohmann::json(nullptr);
    int done = 0, total = 0;
    GoalProgressText::Count(done, total);
    const engine::Object* line = engine::UI::FindShown(kGoalProgressName);
    const auto* text = line ? line->GetComponent<engine::Text>() : nullptr;
    hud["goalProgress"] = {{"done", done}, {"total", total}, {"text", text ? nlohmann::json(text->text) : nullptr}};
    state["hud"] = std::move(hud);
}

}  // namespace

void RegisterUiScript() {
    engine::script::RegisterDump(DumpScreens);
    engine::script::RegisterDump(DumpHud);
}

}  // namespace ui
