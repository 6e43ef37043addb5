// Core part of the game scene: the state machine, the player hook, the four
// screen switches, and (in development builds) the debug-key components.
//
// Start order is creation order, so the game scene builder calls
// BuildCoreObjects() right after the save record (the controller exists
// before any listener subscribes) and BuildCoreFinalObjects() last
// (GameStateManager enters MAIN_MENU after every listener of every subsystem
// has subscribed).
#pragma once

#include <nlohmann/json.hpp>

namespace core {

/// Object names (Find) of the core objects.
inline constexpr const char* kStateControllerName = "GameStateController";
inline constexpr const char* kStateManagerName = "GameStateManager";
inline constexpr const char* kPlayerName = "Player";
inline constexpr const char* kMainMenuScreenName = "MainMenuScreen";
inline constexpr const char* kPlayingScreenName = "PlayingScreen";
inline constexpr const char* kLevelCompleteScreenName = "LevelCompleteScreen";
inline constexpr const char* kLevelFailScreenName = "LevelFailScreen";
inline constexpr const char* kDebugLogicName = "DebugLogic";

/// GameStateController, the player hook and the screen switches.
void BuildCoreObjects();
/// GameStateManager, and GameLogic + TestLogic in a development build.
void BuildCoreFinalObjects();

/// Adds the dump keys `state` and `prevState` and the command `state NAME`
/// to the script language.
void RegisterCoreScript();
/// The core dump keys (also used by tests without the script runner).
void DumpCoreState(nlohmann::json& state);

}  // namespace core
