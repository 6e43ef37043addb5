// Core part of the game scene (see CoreScene.h).
#include "scenes/CoreScene.h"

#include "core/GameStateController.h"
#include "core/GameStateManager.h"
#include "core/PlayerController.h"
#include "core/ScreenSwitches.h"
#include "devtools/GameLogic.h"
#include "devtools/TestLogic.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"

namespace core {

using Corvane::GameStatesFactory::GameStateController;
using Corvane::GameStatesFactory::GameStateDataScriptable;
using engine::Object;

void BuildCoreObjects() {
    Object* states = Object::Create(kStateControllerName);
    states->AddComponent<GameStateController>()->GameStateData = &GameStateDataScriptable::Asset();

    Object::Create(kPlayerName)->AddComponent<PlayerController>();

    // Active at start so that each switch subscribes; the first MAIN_MENU
    // change then leaves only the main-menu one shown.
    Object::Create(kMainMenuScreenName)->AddComponent<MainMenu>();
    Object::Create(kPlayingScreenName)->AddComponent<Playing>();
    Object::Create(kLevelCompleteScreenName)->AddComponent<LevelComplete>();
    Object::Create(kLevelFailScreenName)->AddComponent<LevelFail>();
}

void BuildCoreFinalObjects() {
    Object::Create(kStateManagerName)->AddComponent<GameStateManager>();
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    if (rt && rt->options().development) {
        Object* debug = Object::Create(kDebugLogicName);
        debug->AddComponent<GameLogic>();
        debug->AddComponent<TestLogic>();
    }
}

}  // namespace core
