// MergeManager: the list of cells that can merge and the merge button.
//
// Cells with at least MinMergeAmount coins are listed (in the order they
// became eligible) and ringed; the merge button shows while the list is not
// empty, its inactive look `_noMergeButton` otherwise. One press merges every
// listed cell at once, then the board refills 0.3 s after the collapse.
//
// Timeline of one press (`_mergeSpeed` 0.2 s): 0 button dips, coins slide;
// 0.2 bottom coins take the next value; 0.3 each cell finishes (burst,
// payout, snap); 0.5 refill, haptic tick, button usable again.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Button;
class Image;
}
class GridCell;

class MergeManager : public engine::Component {
public:
    /// The live merge manager; null when none exists.
    static inline MergeManager* Instance = nullptr;

    /// Duration of the collapse, seconds.
    float _mergeSpeed = 0.2f;
    /// The merge button; its press runs MergeButton() (bound in the scene).
    engine::Button* _mergeButton = nullptr;
    /// The inactive look shown in the button's place while no cell can merge.
    engine::Image* _noMergeButton = nullptr;
    /// The cells that can merge, in the order they became eligible.
    std::vector<GridCell*> _canMergeList;
    /// The button's resting place (its anchored position), taken before the first frame.
    engine::Vec3 _mergeButtonStartPos{0, 0, 0};
    /// False while a merge runs (and while a tutorial stack flies): presses do nothing.
    bool CanMerge = true;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Lists the cell (once), shows its ring, refreshes the button.
    void AddCanMergeList(GridCell* gridCell);
    /// Takes the cell off the list, hides its ring, refreshes the button.
    void RemoveCanMergeList(GridCell* gridCell);
    /// Shows the button when the list is not empty.
    void CheckCanMergeList();
    /// The live list.
    std::vector<GridCell*>& SendMergeList() { return _canMergeList; }

    /// The merge press: merges every listed cell (ignored while a joker is
    /// armed, a merge runs or the stage-complete sequence runs).
    void MergeButton();
    /// Shows the button (and hides its inactive look) or the reverse, only on a change.
    void MergeButtonSetActiviy(bool state);
    /// Shows or hides the ring of every listed cell (jokers hide them while armed).
    void MergeListDotCircleSetActivity(bool state);

private:
    void MergeAnimation();
    void MergeOnComplete();
    void TutorialCheck();
};
