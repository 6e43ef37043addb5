// GlobalVariables: the class-level holders of the live records.
//
// GameData is set by SaveLoadController before the first frames of the game
// scene and lives until the process ends (every load of the game scene
// replaces it with the file's content). RemoteConfig is created by the quality
// component; StartingLevelFromSettingsPanel is typed into the settings panel.
// All three are reset by ResetGameStatics.
#pragma once

#include <memory>

#include "persistence/GameData.h"

class RemoteConfig;

class GlobalVariables {
public:
    /// The live save record; nullptr until SaveLoadController has loaded it.
    static inline std::shared_ptr<::GameData> GameData;
    /// The remote-configuration record (levels/RemoteConfig.h).
    static inline std::shared_ptr<::RemoteConfig> RemoteConfig;
    /// A level number typed into the settings panel (not saved).
    static inline int StartingLevelFromSettingsPanel = 0;

    static void Reset() {
        GameData.reset();
        RemoteConfig.reset();
        StartingLevelFromSettingsPanel = 0;
    }
};
