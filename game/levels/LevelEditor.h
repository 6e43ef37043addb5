// LevelEditor: the authoring component that lays out a rectangle of tiles and
// stores it as a new LevelData record.
//
// CreateLevel builds HorizontalTileCount × VerticalTileCount inside tiles;
// SetLevelByGoogleSheet builds a layout read from a spreadsheet (ReadGoogleSheet
// on the same object calls it); SaveLevel writes what is shown as the next
// "LevelScriptable/Level-N" record. Each build replaces the previous layout.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "levels/TileLayout.h"

class LevelEditor : public engine::Component {
public:
    TileTemplate SampleTile;
    int HorizontalTileCount = 0;
    int VerticalTileCount = 0;

    /// Builds the editor's counts of inside tiles (only the empty layout object
    /// when a count is 0 or less).
    void CreateLevel();
    /// Stores the shown layout as a new record (never over an existing one).
    /// Returns its resource path ("LevelScriptable/Level-5"), "" when there is no
    /// layout or it cannot be stored (logged).
    std::string SaveLevel();
    /// Builds ColumnCount tiles per row and RowCount rows from a layout string;
    /// the editor's counts become the sheet's, so SaveLevel stores what is shown.
    void SetLevelByGoogleSheet(const std::string& SheetData, int RowCount, int ColumnCount);

    /// The layout object last built (nullptr before the first build).
    engine::Object* createdLevel() const { return CreatedLevel; }
    void OnDestroy() override;

private:
    engine::Object* CreatedLevel = nullptr;
};
