// LevelGenerator: rebuilds a stored layout at run time. While the scene's
// level-editor object is active, LevelManager hands it the order entry of every
// level it loads; the record "LevelScriptable/Level-<entry>" is read and built.
//
// A single instance: a newer generator destroys the older one when it is created.
#pragma once

#include <optional>
#include <string>

#include "engine/scene/component.h"
#include "levels/LevelData.h"
#include "levels/TileLayout.h"

class LevelGenerator : public engine::Component {
public:
    static inline LevelGenerator* Instance = nullptr;
    TileTemplate SampleTile;
    /// The record last loaded; empty when it was missing or malformed.
    std::optional<::LevelData> LevelData;

    void Awake() override;
    void OnDestroy() override;

    /// Loads "LevelScriptable/Level-" + levelIndex and builds it. A missing or
    /// malformed record is logged and removes the layout shown for the level
    /// before, so no level shows another's layout.
    void SetLevelData(const std::string& levelIndex);
    /// Builds LevelData (nothing without one).
    void GenerateLevel();
    /// Stores the shown layout over the current record (temp file + rename);
    /// false when there is no layout or record, or the write fails (logged).
    bool OverrideLevel();

    /// Resource path of the record last asked for ("" before any).
    const std::string& recordPath() const { return _recordPath; }
    engine::Object* createdLevel() const { return CreatedLevel; }

private:
    engine::Object* CreatedLevel = nullptr;
    std::string _recordPath;
};
