#include "core/StaticState.h"

#include "core/GameStateDataScriptable.h"
#include "board/CoinInputManager.h"
#include "camera/CameraBehaviourAssets.h"
#include "camera/CameraManager.h"
#include "camera/CameraTypeChoice.h"
#include "core/GameStateFactory.h"
#include "goals/TargetManager.h"
#include "persistence/GlobalVariables.h"
#include "persistence/LiveRecord.h"
#include "persistence/SaveLoadController.h"
#include "services/SoundController.h"

void ResetGameStatics() {
    // Each subsystem resets its class-level flags here.

    // Game flow: the state asset back to its authored values, the registry
    // dropped (rebuilt on the next lookup).
    Corvane::GameStatesFactory::GameStateDataScriptable::ResetAsset();
    Corvane::GameStatesFactory::GameStateFactory::ResetRegistry();
    // Persistence: no live record, no remote record, no typed level.
    GlobalVariables::Reset();
    live_record::ForgetLoggedValues();
    SaveLoadController::WaitForSaves();  // no write of the last run lands in the next one
    SaveLoadController::_failedSaves = 0;
    SaveLoadController::_moveLanded = false;
    // Goals: no stage-complete sequence running.
    TargetManager::IsNextTargetAnimation = false;
    // Play actions: no booster armed.
    CoinInputManager::FunctionalClick = false;
    // Camera: no manager, no camera-state listeners, the behaviour assets read
    // afresh, the authored camera type.
    CameraManager::ResetStatics();
    CameraBehaviourAssets::Reset();
    camera::SetCameraTypeOverride(std::nullopt);
    // Services: nobody listens to the sound setting.
    SoundController::SoundsChanged.RemoveAllListeners();
}
