// Flow part of the game scene (see FlowScene.h).
#include "scenes/FlowScene.h"

#include "core/GameLogic.h"
#include "core/GameStateController.h"
#include "core/GameStateManager.h"
#include "core/PlayerController.h"
#include "core/ScreenSwitches.h"
#include "core/TestLogic.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "persistence/SaveLoadController.h"
#include "services/LogManager.h"
#include "services/VibrationController.h"

#if __has_include("engine/script/script.h")
#include "engine/script/script.h"
#define COINSTACK_HAS_SCRIPT 1
#else
#define COINSTACK_HAS_SCRIPT 0
#endif

namespace flow {

using Corvane::GameStatesFactory::GameStateController;
using Corvane::GameStatesFactory::GameStateDataScriptable;
using engine::Object;

namespace {
// The free camera rig's and the target camera's authored values, copied into
// a first-launch record (the camera engineer's rig owns the live ones).
SaveLoadController::SceneCameraValues SceneCameraDefaults() {
    SaveLoadController::SceneCameraValues v;
    v.CameraMoveFactor = 0.5f;
    v.MoveFactor = 0.5f;
    v.PositionOffset = {0, 14, -9};
    v.Angles = {55, 0, 0};
    v.Speed = 5;
    v.PosOffset = {0, 12, -8};
    v.LookOffset = {50, 0, 0};
    v.followSpeed = 4;
    v.lookSpeed = 10;
    return v;
}
}  // namespace

void BuildFlowObjects() {
    Object* save = Object::Create(kSaveLoadName);
    save->AddComponent<SaveLoadController>()->CameraValues = SceneCameraDefaults();

    Object* states = Object::Create(kStateControllerName);
    states->AddComponent<GameStateController>()->GameStateData = &GameStateDataScriptable::Asset();

    Object::Create("LogManager")->AddComponent<LogManager>();
    Object::Create("VibrationController")->AddComponent<VibrationController>();
    Object::Create(kPlayerName)->AddComponent<PlayerController>();

    // Active at start so that each switch subscribes; the first MAIN_MENU
    // change then leaves only the main-menu one shown.
    Object::Create(kMainMenuScreenName)->AddComponent<MainMenu>();
    Object::Create(kPlayingScreenName)->AddComponent<Playing>();
    Object::Create(kLevelCompleteScreenName)->AddComponent<LevelComplete>();
    Object::Create(kLevelFailScreenName)->AddComponent<LevelFail>();
}

void BuildFlowFinalObjects() {
    Object::Create(kStateManagerName)->AddComponent<GameStateManager>();
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    if (rt && rt->options().development) {
        Object* debug = Object::Create(kDebugLogicName);
        debug->AddComponent<GameLogic>();
        debug->AddComponent<TestLogic>();
    }
}

void DumpFlowState(nlohmann::json& state) {
    auto& asset = (GameStateController::Instance && GameStateController::Instance->GameStateData)
                      ? *GameStateController::Instance->GameStateData
                      : GameStateDataScriptable::Asset();
    state["state"] = Corvane::GameStatesFactory::ToString(asset.CurrentGameState);
    state["prevState"] = Corvane::GameStatesFactory::ToString(asset.PrevGameState);
}

void RegisterFlowScript() {
#if COINSTACK_HAS_SCRIPT
    namespace script = engine::script;
    script::RegisterDump(DumpFlowState);
    script::RegisterCommand(
        "state",
        [](script::Context&, const std::vector<std::string>& args) {
            if (args.size() != 1) throw script::Error("state needs one state name, e.g. state PLAYING");
            Corvane::GameStatesFactory::GameStateFactory::GameStates s;
            if (!Corvane::GameStatesFactory::ParseGameState(args[0], s))
                throw script::Error("unknown game state '" + args[0] + "'");
            if (!GameStateManager::Instance) throw script::Error("state: there is no GameStateManager in this scene");
            GameStateManager::Instance->ChangeState(s);
        },
        "state NAME          enter a game state (MAIN_MENU, PLAYING, …) through GameStateManager");
    script::RegisterCommand(
        "save",
        [](script::Context&, const std::vector<std::string>& args) {
            if (!args.empty()) throw script::Error("save takes no arguments");
            if (!SaveLoadController::Instance) throw script::Error("save: there is no SaveLoadController in this scene");
            SaveLoadController::Instance->SaveGameData();
        },
        "save                write the save record now");
#endif
}

}  // namespace flow
