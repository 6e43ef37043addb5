// Flow part of the game scene: the save record (its first-launch camera
// values come from the "CameraRig" resource, assets/CameraRig.json), the state machine, the
// development log and haptics, the player hook, the four screen switches, and
// (in development builds) the debug-key components.
//
// Start order is creation order, so the game scene builder calls
// BuildFlowObjects() first (the record is loaded before any other first-frame
// hook reads it; the controller exists before any listener subscribes) and
// BuildFlowFinalObjects() last (GameStateManager enters MAIN_MENU after every
// listener of every subsystem has subscribed).
#pragma once

#include <nlohmann/json.hpp>

namespace flow {

/// Object names (Find) of the flow objects.
inline constexpr const char* kSaveLoadName = "SaveLoadController";
inline constexpr const char* kStateControllerName = "GameStateController";
inline constexpr const char* kStateManagerName = "GameStateManager";
inline constexpr const char* kPlayerName = "Player";
inline constexpr const char* kMainMenuScreenName = "MainMenuScreen";
inline constexpr const char* kPlayingScreenName = "PlayingScreen";
inline constexpr const char* kLevelCompleteScreenName = "LevelCompleteScreen";
inline constexpr const char* kLevelFailScreenName = "LevelFailScreen";
inline constexpr const char* kDebugLogicName = "DebugLogic";

/// SaveLoadController, GameStateController, LogManager, VibrationController,
/// the player hook and the screen switches.
void BuildFlowObjects();
/// GameStateManager, and GameLogic + TestLogic in a development build.
void BuildFlowFinalObjects();

/// Adds the dump keys `state` and `prevState` and the commands `state NAME`
/// and `save` to the script language.
void RegisterFlowScript();
/// The flow dump keys (also used by tests without the script runner).
void DumpFlowState(nlohmann::json& state);

}  // namespace flow
