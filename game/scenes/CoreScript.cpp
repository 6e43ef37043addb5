// Script command and dump keys of the game state.
//
//   state NAME          enter a game state through GameStateManager
// Dump: "state", "prevState".
#include <string>
#include <vector>

#include "core/GameStateController.h"
#include "core/GameStateManager.h"
#include "engine/script/script.h"
#include "scenes/CoreScene.h"

namespace core {

using Corvane::GameStatesFactory::GameStateController;
using Corvane::GameStatesFactory::GameStateDataScriptable;

// Supplies the dump's two state keys and, below, the command that switches state. The dump reads
// the asset held by the live controller and falls back to the shared one, so both keys are written
// even in a scene without a controller. The command goes through GameStateManager and leaves the
// asset alone here.
void DumpCoreState(nlohmann::json& state) {
    auto& asset = (GameStateController::Instance && GameStateController::Instance->GameStateData)
                      ? *GameStateController::Instance->GameStateData
                      : GameStateDataScriptable::Asset();
    state["state"] = Corvane::GameStatesFactory::ToString(asset.CurrentGameState);
    state["prevState"] = Corvane::GameStatesFactory::ToString(asset.PrevGameState);
}

void RegisterCoreScript() {
    namespace script = engine::script;
    script::RegisterDump(DumpCoreState);
    script::RegisterCommand(
        "state",
        [](script::Context&, const std::vector<std::string>& args) {
            if (args.size() != 1) throw script::Error("state needs one state name, e.g. state PLAYING");
            // Left unset here: it is read only after ParseGameState succeeds, since a failed parse
            // throws first.
            Corvane::GameStatesFactory::GameStateFactory::GameStates s;
            if (!Corvane::GameStatesFactory::ParseGameState(args[0], s))
                throw script::Error("unknown game state '" + args[0] + "'");
            // Looked up when the command runs, because the manager exists only once a scene has
            // been built.
            if (!GameStateManager::Instance) throw script::Error("state: there is no GameStateManager in this scene");
            GameStateManager::Instance->ChangeState(s);
        },
        "state NAME", "enter a game state (MAIN_MENU, PLAYING, …) through GameStateManager");
}

}  // namespace core
