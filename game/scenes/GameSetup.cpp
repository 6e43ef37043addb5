// Game set-up: the game's scenes and its script commands.
#include "game/scenes/GameSetup.h"

#include "engine/loop/runtime.h"
#include "scenes/BoardScene.h"
#include "scenes/CameraScene.h"
#include "scenes/CoreScene.h"
#include "scenes/GameScene.h"
#include "scenes/GoalsScene.h"
#include "scenes/LevelsScene.h"
#include "scenes/LoaderScene.h"
#include "scenes/PersistenceScene.h"
#include "scenes/ServicesScene.h"
#include "scenes/SettingsScene.h"
#include "scenes/UiScene.h"

void RegisterGameScenes(engine::Runtime& rt) {
    rt.RegisterScene({0, "LoaderScene", BuildLoaderScene});
    rt.RegisterScene({1, "GameScene", BuildGameScene});
    // Project data that outlives every scene: the render-pipeline asset of each quality level.
    services::LoadRenderPipelineAssets();
}

void RegisterGameScript() {
    core::RegisterCoreScript();
    persistence::RegisterPersistenceScript();
    // Subsystems: one Register…Script() call each, below this line.
    ui::RegisterUiScript();
    ui::RegisterSettingsScript();
    camera::RegisterCameraScript();
    goals::RegisterGoalsScript();
    board::RegisterBoardScript();
    levels::RegisterLevelsScript();
    services::RegisterServicesScript();
}
