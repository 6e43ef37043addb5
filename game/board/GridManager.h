// GridManager: the cell indexes of the board and its refill.
//
// Columns / AllGridCells are rebuilt by FindColumGridCells() after every grid
// construction. AllGridCells is column-major (index C·rows + R): the order of the
// board snapshot, the authored first board and every whole-board scan.
//
// Refill: every empty cell takes the whole stack of the nearest non-empty cell above
// it; a cell with nothing above gets one new random coin from beyond the top row. A
// pass runs at once (StartFill) or when the frame timer fires (SetTargetTime +
// StartFillTimer). Every pass schedules a completion call CoinMoveSpeed s later that
// snaps all coins, re-opens board input and re-checks for moves.
#pragma once

#include <vector>

#include "engine/scene/component.h"

class GridCell;

class GridManager : public engine::Component {
public:
    struct Column {
        std::vector<GridCell*> GridCells;  // row 0 first
    };

    static inline GridManager* Instance = nullptr;
    std::vector<Column> Columns;
    std::vector<GridCell*> AllGridCells;
    /// True while the timer is stopped (a pass has begun, or nothing is pending).
    bool _filling = true;
    float _fillTargetTime = 0;  // seconds
    float _timer = 0;           // seconds counted since the timer started

    void Awake() override;
    /// Runs the refill timer.
    void Update() override;
    void OnDestroy() override;

    /// Rebuilds Columns and AllGridCells by cell name from CoinMaker's size.
    void FindColumGridCells();
    void SetTargetTime(float t) { _fillTargetTime = t; }
    /// Starts the timer: the refill runs when _timer reaches _fillTargetTime.
    void StartFillTimer();
    /// Runs a refill pass now.
    void StartFill();

    // ---- helpers for tools and scripts ----
    int RowCount() const { return Columns.empty() ? 0 : static_cast<int>(Columns[0].GridCells.size()); }
    int ColumnCount() const { return static_cast<int>(Columns.size()); }
    /// The cell at (row, col), or nullptr outside the board.
    GridCell* CellAt(int row, int col) const;
    /// Forgets the cells (their grid is being destroyed).
    void ClearCells();

private:
    void FillInEmptyGridCells();
    void AfterFilling();
    bool FillCheck() const;
    void GridCellsCoinsSetPositions();
};
