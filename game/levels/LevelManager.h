// LevelManager: which level resource the game shows, and the three level moves.
//
// The level number (1-based, unbounded, saved in GameData.LevelNumber) maps to an
// index in the level order LevelResourcePaths; after the last entry play loops over
// the tail that starts at RepeatStartingLevel. The resource "Levels/Level-<entry>" is
// instantiated under EnvironmentPosition (see LevelResource.h for what it carries) by
// LevelTemplate, which the scene that builds the level manager sets.
// Every in-scene (re)load ends with ResetTheScene(): PLAYING is entered again and
// OnResetScene is raised.
//
// With remote configuration active (RemoteConfigController), the entry comes from the
// remote level order received in this run, or else from the last one saved in
// Settings.RemoteLevelOrder; the index is always computed from LevelResourcePaths.
//
// Bad data never stops the game: a missing or malformed level resource, or an order
// entry that does not exist, is logged with the resource's name and the first
// authored level is loaded instead; a remote order too short for the index is
// logged and the authored entry is used.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

class LevelManager : public engine::Component {
public:
    enum class BuildTypes : std::uint8_t { DEVELOPMENT = 0, RELEASE = 1 };

    static inline LevelManager* Instance = nullptr;
    std::string _defaultLevelPath = "Levels/Level-";
    /// The authored level order: entry i is the resource suffix of the level at index i.
    std::vector<std::string> LevelResourcePaths;
    /// Parent of the loaded level instance.
    engine::Transform* EnvironmentPosition = nullptr;
    /// The loaded level instance, or nullptr.
    engine::Object* Level = nullptr;
    /// Builds the level instance for order entry `entry` from resource `path` holding
    /// `data` (already validated). Without one no level is built (logged).
    std::function<engine::Object*(const std::string& entry, const std::string& path, const nlohmann::json& data)>
        LevelTemplate;
    int _levelIndex = 0;
    int _levelNumber = 1;
    /// 0-based index in the order at which play restarts after the last entry.
    int RepeatStartingLevel = 0;
    engine::Event<> OnResetScene;
    /// The level-authoring object; may be absent.
    engine::Transform* LevelEditor = nullptr;
    BuildTypes BuildType = BuildTypes::RELEASE;
    engine::Object* AdvancedFPSControllerGO = nullptr;
    engine::Object* IngameDebugConsoleGO = nullptr;
    engine::Object* SettingsButtonGO = nullptr;

    void Awake() override;
    /// Takes the saved level number (or writes its own), loads that level.
    void Start() override;
    void OnDestroy() override;

    void NextLevel();
    void RetryLevel();
    /// -1: apply the level typed in the settings panel and reload the game scene;
    /// otherwise load that level number in place (wrapping over the whole order).
    void LoadLevelManually(int levelNumber);
    /// Destroys the current level instance and loads the one at _levelIndex.
    void LoadLevel();
    void ResetTheScene();
    /// Shows the debug objects unless BuildType is RELEASE.
    void ChangeBuildType();

    /// The level index of a level number for an order of n entries that repeats from r
    /// (remainders truncate toward zero). Levels 1..n → 0..n−1, later ones cycle r..n−1.
    static int LevelIndexFor(int levelNumber, int n, int r);
    /// The order entry used for the current level ("1" for Levels/Level-1).
    const std::string& CurrentEntry() const { return _currentEntry; }

private:
    engine::Object* LoadLevelFromResources(int levelIndex);
    void SetLevelIndex(int levelNumber);
    /// Makes the order safe to index: non-empty, RepeatStartingLevel inside it.
    void ValidateOrder();
    /// With remote configuration active: the entry at levelIndex of the order received
    /// in this run (stored into Settings.RemoteLevelOrder) or else of the saved one.
    /// False when no remote order applies or it has no such entry (then the authored
    /// entry is used).
    bool RemoteOrderEntry(int levelIndex, std::string& entry);

    std::string _currentEntry;
};
