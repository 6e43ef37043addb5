// Flow part of the game scene (see FlowScene.h).
#include "scenes/FlowScene.h"

#include "core/GameLogic.h"
#include "core/GameStateController.h"
#include "core/GameStateManager.h"
#include "core/PlayerController.h"
#include "core/ScreenSwitches.h"
#include "core/TestLogic.h"
#include "engine/loop/runtime.h"
#include "engine/resources/resources.h"
#include "engine/storage/log.h"
#include "engine/scene/object.h"
#include "persistence/SaveLoadController.h"
#include "services/LogManager.h"
#include "services/VibrationController.h"

#if __has_include("engine/script/script.h")
#include "engine/script/script.h"
// Set when the script header can be found, which lets this file compile in builds that lack the
// script engine.
#define COINSTACK_HAS_SCRIPT 1
#else
// RegisterFlowScript then has an empty body, while DumpFlowState stays callable because it needs
// only JSON and the state asset.
#define COINSTACK_HAS_SCRIPT 0
#endif

namespace flow {

using Corvane::GameStatesFactory::GameStateController;
using Corvane::GameStatesFactory::GameStateDataScriptable;
using engine::Object;

namespace {
// The camera rig's authored values ("CameraRig" resource), which a first-launch
// record copies. A missing or malformed entry keeps the built-in value and is
// logged once per scene build.
SaveLoadController::SceneCameraValues SceneCameraDefaults() {
    // Every field the rig can override gets its built-in value first, so an early return or a
    // skipped entry still leaves a usable number.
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
    const nlohmann::json* rig = engine::Resources::Load("CameraRig");
    if (!rig) return v;  // Resources logged why
    // Gathers the "part.key" name of each rejected entry, so that one warning can list them all.
    std::vector<std::string> bad;
    // Writes to out only when the part is an object and the key holds a number; otherwise the
    // built-in value survives. Whole numbers pass too: a Speed of 5 is read as 5.0f. The
    // contains() checks must come before the [] lookups, because [] on a const json object is
    // undefined for a missing key.
    auto number = [&](const char* part, const char* key, float& out) {
        const auto* p = rig->is_object() && rig->contains(part) ? &(*rig)[part] : nullptr;
        if (p && p->is_object() && p->contains(key) && (*p)[key].is_number())
            out = (*p)[key].get<float>();
        else
            bad.push_back(std::string(part) + "." + key);
    };
    // Accepts a vector whole or not at all: exactly three numbers in x, y, z order. [55, 0] or
    // [55, "0", 0] is rejected and {55, 0, 0} stays, so file and built-in components never mix.
    auto vector = [&](const char* part, const char* key, Vector3DataType& out) {
        const auto* p = rig->is_object() && rig->contains(part) ? &(*rig)[part] : nullptr;
        const nlohmann::json* a = p && p->is_object() && p->contains(key) ? &(*p)[key] : nullptr;
        if (a && a->is_array() && a->size() == 3 && (*a)[0].is_number() && (*a)[1].is_number() && (*a)[2].is_number())
            out = {(*a)[0].get<float>(), (*a)[1].get<float>(), (*a)[2].get<float>()};
        else
            bad.push_back(std::string(part) + "." + key);
    };
    number("freeCamera", "CameraMoveFactor", v.CameraMoveFactor);
    number("freeCamera", "MoveFactor", v.MoveFactor);
    vector("freeCamera", "PositionOffset", v.PositionOffset);
    vector("freeCamera", "Angles", v.Angles);
    number("freeCamera", "Speed", v.Speed);
    vector("targetCamera", "PosOffset", v.PosOffset);
    vector("targetCamera", "LookOffset", v.LookOffset);
    number("targetCamera", "followSpeed", v.followSpeed);
    number("targetCamera", "lookSpeed", v.lookSpeed);
    if (!bad.empty()) {
        std::string list;
        // The separator goes in front of every name but the first: two bad entries give
        // "freeCamera.Speed, targetCamera.lookSpeed".
        for (auto& b : bad) list += (list.empty() ? "" : ", ") + b;
        // Only a warning: the scene build carries on with a mix of entries from the file and
        // built-in ones.
        engine::Debug::LogWarning("CameraRig: missing or malformed " + list + "; the built-in values are used");
    }
    return v;
}
}  // namespace

// Creation order matters here, so a new object belongs after the save record, and after the state
// controller if it listens for state changes.
void BuildFlowObjects() {
    Object* save = Object::Create(kSaveLoadName);
    save->AddComponent<SaveLoadController>()->CameraValues = SceneCameraDefaults();

    Object* states = Object::Create(kStateControllerName);
    // Points at the shared asset instead of a copy. DumpFlowState falls back to the same asset, so
    // both of its paths read the same data.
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
    // Without a current runtime the debug object is skipped, just as in a non-development build.
    if (rt && rt->options().development) {
        Object* debug = Object::Create(kDebugLogicName);
        debug->AddComponent<GameLogic>();
        debug->AddComponent<TestLogic>();
    }
}

void DumpFlowState(nlohmann::json& state) {
    // Both branches are lvalues of one type, so the reference binds to the asset itself and
    // nothing is copied.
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
            // Has no value until ParseGameState fills it; the throw on failure keeps it from
            // reaching ChangeState unset.
            Corvane::GameStatesFactory::GameStateFactory::GameStates s;
            if (!Corvane::GameStatesFactory::ParseGameState(args[0], s))
                throw script::Error("unknown game state '" + args[0] + "'");
            // Checked on each call, not at registration, because the manager belongs to a scene
            // and may not exist yet.
            if (!GameStateManager::Instance) throw script::Error("state: there is no GameStateManager in this scene");
            GameStateManager::Instance->ChangeState(s);
        },
        "state NAME          enter a game state (MAIN_MENU, PLAYING, …) through GameStateManager");
    script::RegisterCommand(
        "save",
        [](script::Context&, const std::vector<std::string>& args) {
            // Stray arguments raise an error instead of being ignored, so a mistyped script line
            // stops here before anything is saved.
            if (!args.empty()) throw script::Error("save takes no arguments");
            if (!SaveLoadController::Instance) throw script::Error("save: there is no SaveLoadController in this scene");
            // Goes through the live controller, so what gets written is the record of the scene
            // now running.
            SaveLoadController::Instance->SaveGameData();
        },
        "save                write the save record now");
#endif
}

}  // namespace flow
