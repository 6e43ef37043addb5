// MergeManager: merge list, rings, the merge button and one merge press.
#include "board/MergeManager.h"

#include <algorithm>

#include "board/CoinInputManager.h"
#include "board/GamePlayManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeController.h"
#include "board/ShuffleManager.h"
#include "board/UndoManager.h"
#include "goals/TutorialManager.h"
#include "persistence/LiveRecord.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "goals/TargetManager.h"
#include "services/EventController.h"

namespace {
/// How far the button dips on a press (canvas units).
constexpr float kButtonDip = 25.0f;
}  // namespace

void MergeManager::Awake() { Instance = this; }

// Start records the rest position that every later dip begins from and returns to. Without a
// button or a RectTransform it stays at zero, and MergeAnimation returns early in those same
// cases.
void MergeManager::Start() {
    if (!_mergeButton) return;
    if (auto* rt = _mergeButton->gameObject()->GetComponent<engine::RectTransform>())
        _mergeButtonStartPos = engine::Vec3(rt->anchoredPosition, 0);
}

void MergeManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void MergeManager::AddCanMergeList(GridCell* gridCell) {
    // A cell already listed returns here, so repeated calls from CanIMerge neither duplicate it
    // nor touch its ring. A duplicate would be merged twice by one press.
    if (!gridCell || std::find(_canMergeList.begin(), _canMergeList.end(), gridCell) != _canMergeList.end()) return;
    _canMergeList.push_back(gridCell);
    if (gridCell->MyMergeController) gridCell->MyMergeController->MergeDotCircleActivity(true);
    CheckCanMergeList();
}

void MergeManager::RemoveCanMergeList(GridCell* gridCell) {
    auto it = std::find(_canMergeList.begin(), _canMergeList.end(), gridCell);
    // Cells that were never listed, and null, end here, so CanIMerge can call this for every stack
    // that is too small.
    if (it == _canMergeList.end()) return;
    _canMergeList.erase(it);
    if (gridCell->MyMergeController) gridCell->MyMergeController->MergeDotCircleActivity(false);
    CheckCanMergeList();
}

void MergeManager::CheckCanMergeList() { MergeButtonSetActiviy(!_canMergeList.empty()); }

void MergeManager::MergeButtonSetActiviy(bool state) {
    // Returning when nothing changes also skips _noMergeButton, so the two looks are swapped only
    // together with a real change of the button.
    if (!_mergeButton || _mergeButton->gameObject()->activeSelf() == state) return;
    _mergeButton->gameObject()->SetActive(state);
    if (_noMergeButton) _noMergeButton->gameObject()->SetActive(!state);
}

// Only the rings change; the list and the button keep their state, so the same cells can be ringed
// again later.
void MergeManager::MergeListDotCircleSetActivity(bool state) {
    for (GridCell* cell : _canMergeList)
        if (cell->MyMergeController) cell->MyMergeController->MergeDotCircleActivity(state);
}

void MergeManager::MergeButton() {
    if (CoinInputManager::FunctionalClick || !CanMerge || TargetManager::IsNextTargetAnimation) return;
    UndoManager::MoveStarts();
    // Closes the guard above until MergeOnComplete opens it again, so a second press cannot start
    // merging cells that are still collapsing.
    CanMerge = false;
    TutorialCheck();
    MergeAnimation();
    if (EventController::Instance) {
        EventController::Instance->SetMergeData(static_cast<int>(_canMergeList.size()));
        EventController::Instance->MergeEvent();
    }
    // The loop walks a copy because AddCanMergeList and RemoveCanMergeList edit _canMergeList, and
    // an edit during the loop would invalidate its iterators.
    std::vector<GridCell*> cells = _canMergeList;
    for (GridCell* cell : cells)
        if (cell->MyMergeController) cell->MyMergeController->StartMerge(_mergeSpeed);
    // Each cell finishes at _mergeSpeed + 0.1, so the refill starts 0.2 s after the merged stacks
    // have settled.
    engine::tween::DelayedCall(_mergeSpeed + 0.3f, [this] { MergeOnComplete(); }, true, gameObject());
}

void MergeManager::MergeAnimation() {
    if (!_mergeButton) return;
    auto* rt = _mergeButton->gameObject()->GetComponent<engine::RectTransform>();
    if (!rt) return;
    // Ends a dip still running and puts the button back at rest before reading its start.
    // Otherwise a press at 10 units down would take that as the start and leave the button 10
    // units too low.
    engine::tween::Kill(_mergeButton->transform());
    rt->anchoredPosition = engine::Vec2(_mergeButtonStartPos.x, _mergeButtonStartPos.y);
    engine::Vec2 start = rt->anchoredPosition;
    // Canvas y grows upward: the dip is -25.
    engine::tween::MakeSequence()
        .Append(engine::tween::DOAnchorPos(rt, start + engine::Vec2(0, -kButtonDip), _mergeSpeed * 0.5f))
        .Append(engine::tween::DOAnchorPos(rt, start, _mergeSpeed * 0.5f))
        .SetTarget(_mergeButton->transform())
        .SetLink(_mergeButton->gameObject());
}

void MergeManager::MergeOnComplete() {
    // The refill runs before the stackable check, so the check sees the board after the pass has
    // begun rather than the gaps left by the merge.
    if (GridManager::Instance) GridManager::Instance->StartFill();
    if (GamePlayManager::Instance) GamePlayManager::Instance->SelectionVibrate();
    CanMerge = true;
    if (ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
}

void MergeManager::TutorialCheck() {
    if (live_record::DoneTutorial()) return;
    TutorialManager* tm = TutorialManager::Instance;
    if (!tm) return;
    // The last tutorial step ends the tutorial and returns, so no follow-up step is scheduled.
    if (tm->CurrentTutorialData.LastTutorial) {
        tm->TutorialEnd();
        return;
    }
    tm->MergeTutorialDisable();
    engine::tween::DelayedCall(
        2.0f,
        [] {
            // Instance is read again because the tutorial manager may have gone during the 2 s
            // wait; the tm pointer from above could be stale by then.
            if (!TutorialManager::Instance) return;
            TutorialManager::Instance->SetCurrentTutorial(2);
            TutorialManager::Instance->StackTutorial_2();
        },
        true, gameObject());
}
