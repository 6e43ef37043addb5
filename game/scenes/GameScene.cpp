// The game scene. Start order is creation order: the flow objects come first
// (the save record loads before any other first-frame hook reads it) and the
// flow's final objects last (MAIN_MENU is entered after every listener has
// subscribed). Each subsystem adds its one call in between.
#include "scenes/GameScene.h"

#include "scenes/AnalyticsScene.h"
#include "scenes/AuthoringScene.h"
#include "scenes/BoardScene.h"
#include "scenes/FlowScene.h"
#include "scenes/HudScene.h"
#include "scenes/JokerScene.h"
#include "scenes/LevelsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/TutorialScene.h"

void BuildGameScene() {
    flow::BuildFlowObjects();
    // Subsystems: one Build…Objects() call each, below this line.
    analytics::BuildAnalyticsObjects();
    hud::BuildHudObjects();
    board::BuildBoardObjects();
    play::BuildPlayObjects();

    tutorial::BuildTutorialObjects();
    jokers::BuildJokerObjects();
    levels::BuildLevelsObjects();
    authoring::BuildAuthoringObjects();

    flow::BuildFlowFinalObjects();
}
