// CoinController: the selection path and the stack move.
//
// Lives on the drag marker, a small trigger sphere that CoinInputManager
// moves over the board. The path starts at the pressed cell, grows when the
// marker enters a neighbouring cell of the same value, and is cut back when
// the finger (or the marker) returns near an earlier path cell. On release a
// path of three or more cells is stacked: every coin of the earlier cells is
// handed to the last cell and flies there; a shorter path is dropped.
//
// Adjacency is never tested by indexes: the marker's leash (`_maxDistance` of
// CoinInputManager), its radius, the cell spacing and the cell colliders
// decide which cells it can reach — the eight neighbours, never two steps.
//
// Sections: class-level state · scene values · hooks · path · stack.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Collider;
}
class Coin;
class GridCell;

class CoinController : public engine::Component {
public:
    /// The live controller; null when none exists.
    static inline CoinController* Instance = nullptr;

    /// The path, in the order the cells were added; the last one is the current cell.
    std::vector<GridCell*> _selectedGridCells;
    /// The coins of the stack being made; empty between stacks.
    std::vector<Coin*> _stackCoins;
    /// How close (world units) the finger or the marker must come to an earlier
    /// path cell to cut the path back to it (scene value).
    float _backMoveDistance = 0.45f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;

    /// Appends a cell to the path and makes it the current cell (the press, or
    /// the marker entering a neighbour). A cell already on the path is ignored.
    void AddGridCellTheList(GridCell* gridCell);
    /// Ends the path on release: stacks a path of three or more cells.
    void StackTheCoins();
    /// Ends the path without a stack, as the release of a short path does (a refill
    /// held back during the drag is re-armed when the refill toggle is on).
    void DropPath();
    /// Drops the path and its visuals (lines, pulses); re-offers the cells for merging.
    void ClearSelectedGridCellsAndLines();
    /// Drops the path and the stack list.
    void ClearAllData();
    /// The live path list.
    std::vector<GridCell*>& SendSelectedGridCells() { return _selectedGridCells; }

private:
    void FindNearCoin();
    void BackMove(GridCell* newCurrentGridCell);
    void RemoveCoinTheList(GridCell* gridCell);
    void MoveCoins(GridCell* targetGridCell);
    void StackGridsMark();
    void TutorialCheck();
    /// The current cell, held by CoinInputManager (null when it is absent).
    GridCell* CurrentCell() const;
    void SetCurrentCell(GridCell* cell) const;
};
