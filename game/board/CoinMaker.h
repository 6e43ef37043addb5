// CoinMaker: builds the board of the current level.
//
// Lays out Ysize rows × Xsize columns of cells (cell R-C at (Xoffset·C, 0, Yoffset·R)),
// centres them on the world origin under "GRID_PARENT", indexes them column by column
// (GridManager), fills them — from the saved snapshot, the authored first board or at
// random — and flies the coins in from (0, 5, -20). A shuffle calls CreateGrid() again.
// Sizes are compared as floats; with one-digit cell names a board has at most 10 × 10.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "persistence/GridData.h"

class GridCell;


class CoinMaker : public engine::Component {
public:
    /// Where every coin of a new board starts its flight (world).
    static inline const engine::Vec3 kCoinStartPoint{0, 5, -20};

    static inline CoinMaker* Instance = nullptr;
    float Ysize = 0;    // rows
    float Xsize = 0;    // columns
    float Yoffset = 1;  // row spacing along world z
    float Xoffset = 1;  // column spacing along world x
    /// Makes one cell object (with its companions); set by the scene.
    std::function<GridCell*()> _gridCellTemplate;
    /// Cells of the last construction, in creation order (row by row).
    std::vector<GridCell*> _tempGridCells;
    /// The authored first board, one entry per cell in GridManager::AllGridCells order.
    std::vector<GridData> _defaultGridData;

    CoinMaker();
    ~CoinMaker() override;

    void Awake() override;
    /// Fills the pool, sets up the targets, builds the grid.
    void Start() override;
    void OnDestroy() override;

    /// Destroys any old grid and builds a new one (level start, shuffle).
    void CreateGrid();

private:
    void CreateCoins();
    void CreateWithData();
    void CreateWithDefaultData();
    void CreateRandomValue();
    void MoveCoins();
    void SetGridCenter();
    void ClearCurrentGrid();
    /// One coin from the pool into `cell` with `value`, waiting at the start point.
    void PutCoin(GridCell* cell, int value, bool tutorialCoin);
};
