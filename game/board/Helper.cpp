// Helper: idle timer, region search, coin pulse and the joker prompt.
#include "board/Helper.h"

#include <algorithm>

#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "persistence/LiveRecord.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "persistence/MyGameData.h"

using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;

void Helper::Awake() { Instance = this; }

void Helper::Start() { SetTimeLimit(); }

void Helper::OnDestroy() {
    // The check leaves Instance alone when a newer Helper has already taken it over in its own
    // Awake.
    if (Instance == this) Instance = nullptr;
}

void Helper::Update() {
    if (!_isClick) {
        _elapsedTime += engine::Time::deltaTime();
        // The count goes back to zero after each query, so an idle player triggers one every
        // _timeLimit seconds: with a limit of 5, at about 5, 10 and 15 s.
        if (_elapsedTime >= _timeLimit) {
            StartQueries();
            _elapsedTime = 0;
        }
    }
    // Checked even when no path was started, so any release restarts the count. It does not stop a
    // running hint; only GetMouseButton does that.
    if (engine::Input::GetMouseButtonUp(0)) {
        _isClick = false;
        _elapsedTime = 0;
    }
}

void Helper::SetTimeLimit() {
    // The whole && expression is the condition of the ?:, so a missing record gives 20 s and the
    // index is read only when a record exists.
    _timeLimit = live_record::Data() && live_record::CurrentTargetIndex() == 0 ? 5.0f : 20.0f;
}

void Helper::GetMouseButton() {
    _isClick = true;
    StopAllAnimations();
    _elapsedTime = 0;
}

// ============================================================ the hint

void Helper::StartQueries() {
    // Without a MergeManager the list counts as empty, so the stack hint still works in a scene
    // that has none.
    const bool mergeListEmpty = !MergeManager::Instance || MergeManager::Instance->SendMergeList().empty();
    if (mergeListEmpty && _gameStateAdapter.CheckGameState(GameStates::PLAYING) && live_record::DoneTutorial()) {
        // A successful search leaves its region in _stackeableGridCells, which CoinsStartAnimation
        // then consumes. The joker prompt is reached only when no region exists, and money equal
        // to the price is enough.
        if (FindStackeableCoins()) {
            CoinsStartAnimation(_stackeableGridCells);
        } else if (JokerBase::Money() >= JokerBase::BuyPrice()) {
            engine::Debug::Log("merge yok stack yok para var joker goster");
            ShowJoker();
        }
        return;
    }
    _isClick = false;
    _elapsedTime = 0;
}

bool Helper::FindStackeableCoins() {
    if (!GridManager::Instance) return false;
    for (GridCell* cell : GridManager::Instance->AllGridCells) {
        // Cleared for each start cell so regions do not add up: two separate pairs must not pass
        // as four cells. The search stops at the first region of three or more, leaving exactly
        // that region in the list.
        _stackeableGridCells.clear();
        cell->SameValueNeighboursFind(_stackeableGridCells);
        if (_stackeableGridCells.size() > 2) return true;
    }
    return false;
}

void Helper::CoinsStartAnimation(std::vector<GridCell*>& gridCellList) {
    if (_gameStateAdapter.CheckGameState(GameStates::PLAYING) && live_record::DoneTutorial()) {
        for (GridCell* cell : gridCellList) {
            // Lifted as well as pulsing: a 10 % pulse alone did not show in a still
            // and was easy to miss.
            for (Coin* coin : cell->MyCoins) coin->HintAnimation(kHintLift, 0.5f);
            // A hint that repeats while the player stays idle finds the same cells again, so each
            // is recorded once.
            if (std::find(_hintedCells.begin(), _hintedCells.end(), cell) == _hintedCells.end())
                _hintedCells.push_back(cell);
        }
    }
    // Emptied even when the state check above fails, so no cell pointers linger in the caller's
    // list. StopAllAnimations does not need them, as it walks the whole board.
    gridCellList.clear();
}

void Helper::StopAllAnimations() {
    if (GridManager::Instance)
        for (GridCell* cell : GridManager::Instance->AllGridCells)
            for (Coin* coin : cell->MyCoins) coin->StopScaleAnimation();
    _hintedCells.clear();
    if (JokerManager* jm = JokerManager::Instance) {
        if (jm->HammerJoker) jm->HammerJoker->StopAnimation();
        if (jm->PlusOneJoker) jm->PlusOneJoker->StopAnimation();
    }
}

void Helper::ShowJoker() {
    if (JokerBase::Money() < JokerBase::BuyPrice() || !_gameStateAdapter.CheckGameState(GameStates::PLAYING) ||
        !live_record::DoneTutorial())
        return;
    if (JokerManager* jm = JokerManager::Instance) {
        if (jm->PlusOneJoker) jm->PlusOneJoker->NoMoneyAnimation();
        if (jm->HammerJoker) jm->HammerJoker->NoMoneyAnimation();
    }
}

std::vector<GridCell*> Helper::HintedCells() const {
    std::vector<GridCell*> out;
    if (!GridManager::Instance) return out;
    const auto& live = GridManager::Instance->AllGridCells;
    for (GridCell* cell : _hintedCells)
        if (!cell->MyCoins.empty() && std::find(live.begin(), live.end(), cell) != live.end()) out.push_back(cell);
    return out;
}
