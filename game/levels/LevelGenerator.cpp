// LevelGenerator: building stored layouts and writing them back (see LevelGenerator.h).
#include "levels/LevelGenerator.h"

#include "engine/scene/object.h"
#include "engine/storage/log.h"

void LevelGenerator::Awake() {
    // The newest generator wins. Instance is replaced right after this, and OnDestroy clears it
    // only for its current owner, so the older one's end cannot unset the newer one.
    if (Instance && Instance != this && !Instance->IsDestroyed()) engine::Object::Destroy(Instance);
    Instance = this;
}

void LevelGenerator::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    CreatedLevel = nullptr;
}

void LevelGenerator::SetLevelData(const std::string& levelIndex) {
    // The leading :: is needed because the member LevelData hides the struct of the same name
    // inside this class.
    _recordPath = ::LevelData::kPrefix + levelIndex;
    LevelData = ::LevelData::Load(_recordPath);
    if (!LevelData && CreatedLevel && !CreatedLevel->IsDestroyed()) {
        engine::Object::DestroyImmediate(CreatedLevel);
        CreatedLevel = nullptr;
    }
    // After a failed load this returns without building, since LevelData is empty.
    GenerateLevel();
}

void LevelGenerator::GenerateLevel() {
    if (!LevelData) return;
    tile_layout::Place(CreatedLevel, transform(), SampleTile, LevelData->HorizontalTileCount,
                       LevelData->VerticalTileCount, &LevelData->LevelCodeNames, "the record \"" + _recordPath + "\"");
}

bool LevelGenerator::OverrideLevel() {
    if (!CreatedLevel || CreatedLevel->IsDestroyed() || !LevelData) {
        engine::Debug::LogWarning("LevelGenerator: there is no generated layout to store over a record");
        return false;
    }
    ::LevelData data;
    // The counts come from the loaded record, but the code names are read from the tiles as they
    // are now, so changes made to them are what gets stored.
    data.HorizontalTileCount = LevelData->HorizontalTileCount;
    data.VerticalTileCount = LevelData->VerticalTileCount;
    data.LevelCodeNames = tile_layout::LayoutString(CreatedLevel);
    if (!data.Override(_recordPath)) return false;
    // Updated only after the write succeeded, so a failed override leaves the record in memory as
    // it was.
    LevelData = data;
    engine::Debug::Log("LevelGenerator: the layout is stored over " + _recordPath);
    return true;
}
