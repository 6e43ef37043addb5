// The game scene. Start order is creation order: the save record comes first
// (it loads before any other first-frame hook reads it), then the state
// machine (it exists before any listener subscribes), and the core's final
// objects last (MAIN_MENU is entered after every listener has subscribed).
// Each subsystem adds its calls in between.
#include "scenes/GameScene.h"

#include "scenes/BoardScene.h"
#include "scenes/CameraScene.h"
#include "scenes/CoreScene.h"
#include "scenes/GoalsScene.h"
#include "scenes/LevelsScene.h"
#include "scenes/PersistenceScene.h"
#include "scenes/ServicesScene.h"
#include "scenes/SettingsScene.h"
#include "scenes/UiScene.h"

void BuildGameScene() {
    persistence::BuildPersistenceObjects();
    core::BuildCoreObjects();
    // Subsystems, below this line.
    services::BuildServicesObjects();
    ui::BuildUiObjects();
    camera::BuildCameraObjects();
    ui::BuildSettingsObjects();  // binds to the playing screen and the cameras
    board::BuildBoardObjects();
    services::BuildQualityObjects();  // sets the board's directional light
    board::BuildPlayObjects();

    goals::BuildTutorialObjects();
    goals::BuildJokerObjects();
    levels::BuildLevelsObjects();

    core::BuildCoreFinalObjects();
}
