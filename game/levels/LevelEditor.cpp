// LevelEditor: building and saving layouts (see LevelEditor.h).
#include "levels/LevelEditor.h"

#include <algorithm>

#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "levels/LevelData.h"

void LevelEditor::CreateLevel() {
    // Passing nullptr in place of a layout string asks for inside tiles throughout;
    // SetLevelByGoogleSheet passes its text here.
    tile_layout::Place(CreatedLevel, transform(), SampleTile, HorizontalTileCount, VerticalTileCount, nullptr,
                       "the level editor");
    // The counts are cut only after the build, which gets them as entered. From here on they lie
    // in 0..kMaxTileCount, so an entered 70 becomes 64, and SaveLevel compares the tiles with
    // these values.
    HorizontalTileCount = std::clamp(HorizontalTileCount, 0, kMaxTileCount);
    VerticalTileCount = std::clamp(VerticalTileCount, 0, kMaxTileCount);
}

void LevelEditor::SetLevelByGoogleSheet(const std::string& SheetData, int RowCount, int ColumnCount) {
    // Columns are the tiles per row, so they become the horizontal count. The parameters come rows
    // first, while Place takes the horizontal count first.
    HorizontalTileCount = std::clamp(ColumnCount, 0, kMaxTileCount);
    VerticalTileCount = std::clamp(RowCount, 0, kMaxTileCount);
    tile_layout::Place(CreatedLevel, transform(), SampleTile, ColumnCount, RowCount, &SheetData, "the sheet");
}

std::string LevelEditor::SaveLevel() {
    // The pointer can outlast the layout object, so a null test alone is not enough.
    if (!CreatedLevel || CreatedLevel->IsDestroyed()) {
        engine::Debug::LogWarning("LevelEditor: there is no layout to save (create one first)");
        return "";
    }
    LevelData data;
    data.HorizontalTileCount = HorizontalTileCount;
    data.VerticalTileCount = VerticalTileCount;
    data.LevelCodeNames = tile_layout::LayoutString(CreatedLevel);
    // A record whose counts do not match its tiles could not be rebuilt as shown.
    const int tiles = tile_layout::TileCount(CreatedLevel);
    // Catches counts edited after the build: a 3 x 2 layout has 6 tiles, and if the horizontal
    // count is then set to 4, the product is 8 and nothing is written.
    if (tiles != HorizontalTileCount * VerticalTileCount) {
        engine::Debug::LogError("LevelEditor: the layout shows " + std::to_string(tiles) + " tiles, not " +
                                std::to_string(HorizontalTileCount) + " x " + std::to_string(VerticalTileCount) +
                                "; create it again before saving");
        return "";
    }
    const std::string path = data.SaveNew();
    if (!path.empty()) engine::Debug::Log("LevelEditor: the layout is saved as " + path);
    return path;
}

void LevelEditor::OnDestroy() { CreatedLevel = nullptr; }
