// GridDataSaver: the board snapshot in the save record.
//
// After every change of the board's content the whole board is copied into
// MyGameData.GridData, one entry per cell in GridManager::AllGridCells order,
// so that whenever the game is paused or closed the record holds the board.
// An empty cell is saved as one new coin of the current set's range. Nothing
// is written while the first-play tutorial runs.
#pragma once

class GridDataSaver {
public:
    /// Overwrites MyGameData.GridData with the board (no-op during the tutorial or
    /// without a board or record).
    static void SaveOnStageGridData();
};
