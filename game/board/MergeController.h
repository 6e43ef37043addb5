// MergeController: the per-cell half of merging, on every cell object.
//
// Re-evaluates the cell's merge eligibility after each change of its stack,
// runs the cell's merge (upper coins slide into the bottom coin, which takes
// the next value), adds the extra coins of a big merge, and finishes the
// cell: burst, payout, coins snapped.
#pragma once

#include "engine/scene/component.h"

namespace engine {
class Object;
class ParticleSystem;
}
class GridCell;

class MergeController : public engine::Component {
public:
    /// The cell on the same object (looked up at creation).
    GridCell* _myGridCell = nullptr;
    /// The burst of a merge (also played by GridCell::DestroyCoins and ChangeMyCoinsValues).
    engine::ParticleSystem* MergeParticle = nullptr;
    /// The spinning ring over the cell while it can merge (set in the cell template).
    engine::Object* _mergeDotCircle = nullptr;

    void Awake() override;

    /// Lists the cell with MergeManager when it holds at least MinMergeAmount
    /// coins, takes it off the list otherwise.
    void CanIMerge();
    /// Merges the cell: targets counted, upper coins slide in, the bottom coin
    /// takes the next value after `mergeSpeed` seconds, the cell finishes
    /// 0.1 s later.
    void StartMerge(float mergeSpeed);
    /// Adds ⌊mergeCount/5⌋ coins of `lastCoinValue` to `lastCoinGridCell`
    /// when `mergeCount` is 5 or more (called by the merged coin).
    void AddCoinAfterMerge(int mergeCount, int lastCoinValue, GridCell* lastCoinGridCell);
    /// Shows or hides the merge ring.
    void MergeDotCircleActivity(bool state);

    /// The payout of a cell holding `coinCount` coins after its merge: 2·n + 2.
    static int MergePayout(int coinCount) { return 2 * coinCount + 2; }

private:
    void MergeOnComplete();
    void TakeMoney();
    void PlayParticle();
};
