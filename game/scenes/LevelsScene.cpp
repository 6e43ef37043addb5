// Levels part of the game scene (see LevelsScene.h).
#include "scenes/LevelsScene.h"

#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "levels/AdvancedFPSCounter.h"
#include "levels/IngameDebugConsole.h"
#include "levels/LevelManager.h"
#include "levels/RemoteConfigController.h"
#include "persistence/GlobalVariables.h"
#include "scenes/HudScene.h"
#include "scenes/UiBuild.h"

namespace levels {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

constexpr Color kFpsColour{0.45f, 1.0f, 0.45f, 1};
constexpr Color kPanel{0.05f, 0.06f, 0.10f, 0.88f};
constexpr Color kField{0.92f, 0.92f, 0.95f, 1};
constexpr Color kInk{0.10f, 0.10f, 0.14f, 1};
constexpr Color kButton{0.20f, 0.22f, 0.30f, 0.9f};

/// Under the HUD's top-left buttons, clear of the goal bar.
Object* BuildFpsCounter() {
    Object* canvas = uib::MakeCanvas(kFpsCounterName, 30);
    auto* counter = canvas->AddComponent<AdvancedFPSCounter>();
    Object* text = uib::Label(kFpsTextName, canvas, uib::kTopLeft, {95, -190}, {170, 50}, "FPS", 30, kFpsColour);
    counter->CounterText = text->GetComponent<engine::Text>();
    return canvas;
}

/// A small button under the frame-rate counter opens the panel over the top half.
Object* BuildDebugConsole() {
    Object* canvas = uib::MakeCanvas(kDebugConsoleName, 31);

    Object* panel = uib::Rect(kConsolePanelName, canvas, uib::kTop, {0, -560}, {1040, 720});
    uib::AddImage(panel, "panel", kPanel, true);
    Object* log = uib::Label(kConsoleLogName, panel, uib::kCentre, {0, 50}, {1000, 600}, "", 26);
    auto* logText = log->GetComponent<engine::Text>();
    logText->alignment = 1;

    Object* fieldObj = uib::Rect(kConsoleInputName, panel, uib::kBottom, {0, 50}, {1000, 80});
    auto* fieldBack = uib::AddImage(fieldObj, "box", kField, true);
    Object* fieldTextObj = uib::Label("DebugConsoleInputText", fieldObj, uib::kCentre, {0, 0}, {980, 70}, "", 32, kInk);
    auto* field = fieldObj->AddComponent<engine::InputField>();
    field->targetGraphic = fieldBack;
    field->textComponent = fieldTextObj->GetComponent<engine::Text>();
    field->textComponent->alignment = 1;
    field->characterLimit = 200;
    panel->SetActive(false);

    auto* console = canvas->AddComponent<IngameDebugConsole>();
    console->CommandInput = field;
    console->LogText = logText;
    console->ConsolePanel = panel;

    auto* button =
        uib::MakeButton(kConsoleButtonName, canvas, uib::kTopLeft, {95, -265}, {150, 80}, ">_", 40, kButton);
    button->onClick.AddListener([console] { console->TogglePanel(); }, console);
    return canvas;
}

/// The named object of the scene, shown or not.
Object* FindAny(const std::string& name) {
    for (Object* o : engine::Runtime::Current().objects())
        if (!o->IsDestroyed() && o->name() == name) return o;
    return nullptr;
}

bool Shown(const Object* o) { return o && !o->IsDestroyed() && o->activeInHierarchy(); }

}  // namespace

void BuildLevelsObjects() {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Batch([] {
        Object* fps = BuildFpsCounter();
        Object* console = BuildDebugConsole();
        LevelManager* levels = nullptr;
        for (Object* o : engine::Runtime::Current().objects())
            if (!o->IsDestroyed())
                if (auto* l = o->GetComponent<LevelManager>()) levels = l;
        if (!levels) {
            engine::Debug::LogWarning("Levels: the scene has no LevelManager; the debug objects stay shown");
            return;
        }
        levels->AdvancedFPSControllerGO = fps;
        levels->IngameDebugConsoleGO = console;
        levels->SettingsButtonGO = FindAny(hud::kSettingsButtonName);
        if (!levels->SettingsButtonGO)
            engine::Debug::LogWarning("Levels: the scene has no SettingsButton for the level manager");
    });
}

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
