// GridCell: one board cell and its coin stack.
//
// A cell object is named "<row>-<column>" (one digit each) and carries four
// companions wired by the cell template: MergeController, GridCoinAnimationController,
// CoinMovementController and LineController. Its coins are children of its
// transform; coin i rests at local (0, 0.17·i, 0). All coins of a cell share one
// value, read from the bottom coin MyCoins[0].
//
// Sections: members · lifecycle · stack changes · refill helpers · neighbours.
#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Object;
}
class Coin;
class MergeController;
class GridCoinAnimationController;
class CoinMovementController;
class LineController;

class GridCell : public engine::Component {
public:
    /// Local height of one coin in the stack (world units). Thick enough that a stack
    /// shows its count under the steep board camera: at 0.17 three coins looked
    /// barely taller than one.
    static constexpr float kCoinStep = 0.26f;

    MergeController* MyMergeController = nullptr;
    GridCoinAnimationController* MyCoinsAnimationController = nullptr;
    CoinMovementController* MyCoinMovementController = nullptr;
    LineController* MyLineController = nullptr;
    /// The stack, bottom coin first.
    std::vector<Coin*> MyCoins;
    /// Column number, read from the object name.
    int myXindex = 0;
    GridCell* _topNeighbour = nullptr;   // row + 1, same column
    GridCell* _downNeighbour = nullptr;  // row - 1, same column
    /// Every existing cell of the 8-neighbourhood, each once, in discovery order.
    std::vector<GridCell*> _myNeighbours;
    /// True while the cell takes part in a stacking flight: it can neither start nor join a path.
    bool MyCoinsOnMove = false;
    /// Dimming overlay used by the tutorial.
    engine::Object* _tutoDark = nullptr;

    /// Finds the neighbours, hides the tutorial overlay.
    void Start() override;
    /// A cell that goes with its grid (rebuild, level reload) leaves the merge list.
    void OnDestroy() override;

    /// Puts a coin on top of the stack (no-op if the cell already holds it); the coin
    /// leaves its previous cell and is re-parented here keeping its world position.
    void AddMyCoinList(Coin* coin);
    /// Takes a coin out of the stack; its cell link and parent are left as they are.
    void RemoveMyCoinList(Coin* coin);
    /// Gives every coin a new value (plus-one booster).
    void ChangeMyCoinsValues(int value);
    /// Empties the cell and returns its coins to the pool (hammer, low-value sweep).
    void DestroyCoins();
    /// The coins an empty cell in row `index` receives during refill: the live stack of
    /// the nearest non-empty cell above (this one included), or a one-coin list with a new
    /// coin waiting 0.5·index above and beyond the topmost cell.
    const std::vector<Coin*>& GetMyCoins(int index);
    /// Moves the given coins (bottom first) into this cell and flies them in. The list is
    /// copied first, so passing another cell's live stack empties that cell.
    void SetNewCoin(std::vector<Coin*> newCoins);
    /// The live neighbour list.
    std::vector<GridCell*>& SendMyNeighbours() { return _myNeighbours; }
    /// Depth-first fill over the 8-neighbourhood: appends every connected cell of this
    /// cell's value that `gridCells` does not hold yet. The caller clears the list first.
    void SameValueNeighboursFind(std::vector<GridCell*>& gridCells);
    /// Snaps every coin to rest, re-checks merging, resets AddedCoinCount and MyCoinsOnMove.
    void SetMyCoinPositions();
    void SetTutoDark(bool state);

    // ---- helpers (not part of the cell's play logic) ----
    /// Value of the bottom coin, 0 when the cell is empty.
    int Value() const;
    /// Row number read from the object name.
    int Row() const;
    /// The cell holds `amount` coins of `value` at rest: its coins go back to the pool,
    /// new ones come from MyObjectPool (which must exist when `amount` > 0), and merge
    /// eligibility is re-evaluated. The tester's `set-cell` and the tests fill cells
    /// this way. False when the pool gave no coin (the cell then holds fewer).
    bool FillAtRest(int value, int amount);

private:
    void FindMyNeighbours();
    void AddNeighbours(GridCell* gridCell);

    std::vector<Coin*> _spawnedCoins;  // holds the one new coin GetMyCoins hands out
};
