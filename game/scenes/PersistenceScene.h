// Persistence part of the game scene: SaveLoadController, which loads the save
// record before any other first-frame hook reads it (its first-launch camera
// values come from the scene's camera objects, which the camera part hands it).
// The game scene builder calls BuildPersistenceObjects() first.
#pragma once

namespace persistence {

/// Object name (Find) of the save controller.
inline constexpr const char* kSaveLoadName = "SaveLoadController";

/// SaveLoadController.
void BuildPersistenceObjects();

/// Adds the command `save` to the script language.
void RegisterPersistenceScript();

}  // namespace persistence
