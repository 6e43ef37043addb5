// Helper: the idle hint.
//
// Idle time counts while no path is being drawn. When it reaches `_timeLimit`
// (5 s on the first target set, 20 s later; see SetTimeLimit) the board is
// asked for a hint: the coins of the first stackable region (three or more
// connected cells of one value, in AllGridCells order) rise and pulse slowly, or, when
// there is none but the player can afford a joker, both joker buttons shake.
// Nothing is hinted while a merge is possible, outside PLAYING or before the
// tutorial is done. Every press that starts a path stops the hints and
// restarts the count.
#pragma once

#include <vector>

#include "core/GameStateAdapter.h"
#include "engine/scene/component.h"

class GridCell;

class Helper : public engine::Component {
public:
    static inline Helper* Instance = nullptr;

    ::GameStateAdapter _gameStateAdapter;
    /// Idle seconds counted toward the next hint.
    float _elapsedTime = 0;
    /// Idle seconds before a hint (SetTimeLimit).
    float _timeLimit = 5;
    /// World units the hinted coins rise (Coin::HintAnimation).
    static constexpr float kHintLift = 0.7f;
    /// True from a press that starts a path until the pointer goes up: no idle time counts.
    bool _isClick = false;
    /// The region to hint.
    std::vector<GridCell*> _stackeableGridCells;

    void Awake() override;
    /// Sets the time limit for the target set being played.
    void Start() override;
    /// Counts idle time; a release restarts the count.
    void Update() override;
    void OnDestroy() override;

    /// Called by the board input on every press that starts a path.
    void GetMouseButton();
    /// Every coin of the listed cells rises kHintLift and pulses endlessly (1.1x, 0.5 s); the list is emptied.
    void CoinsStartAnimation(std::vector<GridCell*>& gridCellList);
    /// Shakes both joker buttons when the player can afford a joker.
    void ShowJoker();
    /// `_timeLimit` = 5 s on the first target set (CurrentTargetIndex 0), 20 s otherwise.
    void SetTimeLimit();

    /// The cells whose coins pulse as a hint now (script dump).
    std::vector<GridCell*> HintedCells() const;

private:
    void StartQueries();
    bool FindStackeableCoins();
    void StopAllAnimations();

    std::vector<GridCell*> _hintedCells;  // cells of the running pulse, until the next stop
};
