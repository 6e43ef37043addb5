// Script command and dump keys of the levels' debug objects, the remote level
// order and the debug console.
//
//   console LINE…       a line entered into the debug console
// Dump: "debugObjects" (which of the three debug objects are shown),
//       "remoteConfig" {active, levelOrder, savedLevelOrder, nextSceneTriggered},
//       "console" {open, lines}.
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "levels/IngameDebugConsole.h"
#include "levels/LevelManager.h"
#include "levels/RemoteConfigController.h"
#include "persistence/GlobalVariables.h"
#include "scenes/LevelsScene.h"

namespace levels {

namespace {

bool Shown(const engine::Object* o) { return o && !o->IsDestroyed() && o->activeInHierarchy(); }

}  // namespace

void DumpLevelsState(nlohmann::json& state) {
    if (LevelManager* l = LevelManager::Instance)
        state["debugObjects"] = {{"AdvancedFPSControllerGO", Shown(l->AdvancedFPSControllerGO)},
                                 {"IngameDebugConsoleGO", Shown(l->IngameDebugConsoleGO)},
                                 {"SettingsButtonGO", Shown(l->SettingsButtonGO)}};
    nlohmann::json remote = nullptr;
    if (RemoteConfigController* c = RemoteConfigController::Instance) {
        remote = {{"active", c->IsRemoveConfigActive},
                  {"levelOrder", nullptr},
                  {"savedLevelOrder", nullptr},
                  {"nextSceneTriggered", c->_nextSceneTriggered}};
        if (c->RemoteConfigData.CurrentLevelOrder) remote["levelOrder"] = *c->RemoteConfigData.CurrentLevelOrder;
    } else {
        remote = {{"active", false}, {"levelOrder", nullptr}, {"savedLevelOrder", nullptr}, {"nextSceneTriggered", false}};
    }
    if (GlobalVariables::GameData && GlobalVariables::GameData->Settings &&
        GlobalVariables::GameData->Settings->RemoteLevelOrder)
        remote["savedLevelOrder"] = *GlobalVariables::GameData->Settings->RemoteLevelOrder;
    state["remoteConfig"] = remote;
    if (IngameDebugConsole* c = IngameDebugConsole::Instance)
        state["console"] = {{"open", c->IsOpen()},
                            {"lines", std::vector<std::string>(c->LogLines.begin(), c->LogLines.end())}};
}

void RegisterLevelsScript() {
    namespace script = engine::script;
    script::RegisterDump(DumpLevelsState);
    script::RegisterCommand(
        "console",
        [](script::Context&, const std::vector<std::string>& args) {
            if (args.empty()) throw script::Error("usage: console LINE");
            IngameDebugConsole* c = IngameDebugConsole::Instance;
            if (!c || !c->gameObject()->activeInHierarchy())
                throw script::Error("console: the debug console is not shown (it is part of a development build)");
            std::string line;
            for (const auto& a : args) line += (line.empty() ? "" : " ") + a;
            c->Submit(line);
        },
        "console LINE        enter LINE into the debug console (runs after the next frame)");
}

}  // namespace levels
