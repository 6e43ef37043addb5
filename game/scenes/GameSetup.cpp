// Game set-up: the game's scenes and its script commands.
#include "game/scenes/GameSetup.h"

#include "engine/loop/runtime.h"
#include "scenes/AuthoringScene.h"
#include "scenes/BoardScene.h"
#include "scenes/FlowScene.h"
#include "scenes/GameScene.h"
#include "scenes/HudScene.h"
#include "scenes/JokerScene.h"
#include "scenes/LevelsScene.h"
#include "scenes/LoaderScene.h"
#include "scenes/PlayScene.h"
#include "scenes/TutorialScene.h"

void RegisterGameScenes(engine::Runtime& rt) {
    rt.RegisterScene({0, "LoaderScene", BuildLoaderScene});
    rt.RegisterScene({1, "GameScene", BuildGameScene});
}

void RegisterGameScript() {
    flow::RegisterFlowScript();
    // Subsystems: one Register…Script() call each, below this line.
    hud::RegisterGoalsScript();
    board::RegisterBoardScript();
    play::RegisterPlayScript();
    tutorial::RegisterTutorialScript();
    jokers::RegisterJokerScript();
    levels::RegisterLevelsScript();
    authoring::RegisterAuthoringScript();
}
