// TargetManager: the target sets, the goal bar and the stage-complete sequence.
//
// The progress of the game is MyGameData.CurrentTargetIndex, the index of the
// set being played in TargetHolders. The authored sets come from the level
// resource ("TargetHolders"); the first play copies them into the save record
// (TargetHoldersData) and every later run plays the saved list. Past the last
// set, each new set is generated from the previous one, without end.
//
// A stage: SetDataTarget() + SetTarget() fill the goal bar at board start;
// every merge lowers the entries of its value (TargetCoinsChangeValue); when
// the last entry reaches 0, CheckTargetComplete() raises IsNextTargetAnimation
// and 0.5 s later NextTarget() advances the save record and shows the reward
// pop-up; its continue button pays 50 and rebuilds the level for the next set.
//
// Sections: class-level state · scene objects · sets · goal bar · completion ·
// level-start animation · accessors.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "persistence/TargetHolder.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine
class TargetCoin;
class UIManager;
class Coin;

class TargetManager : public engine::Component {
public:
    static inline TargetManager* Instance = nullptr;

    /// The goal-bar entries, in the order of the current set's Targets.
    std::vector<TargetCoin*> targetCoins;
    /// Full-screen backdrop of the stage-complete sequence.
    engine::Object* _completeBG = nullptr;
    /// The goal bar's row, where entries are first laid out.
    engine::Object* _targetCoinsParent = nullptr;
    /// The goal bar itself (moved and scaled by the level-start animation).
    engine::Object* _goalBackground = nullptr;
    engine::Object* _popUp = nullptr;
    /// The continue button inside the pop-up; its press calls ContinueButton().
    engine::Object* _nextTargetButton = nullptr;
    engine::Object* _spiral = nullptr;
    engine::Object* _cashSet = nullptr;
    /// Scene value; nothing reads it.
    float _goalBGScaleMultiply = 1;
    /// The target sets; index = target index.
    std::vector<TargetHolder> TargetHolders;
    /// Spacing of goal-bar entries in the row's units.
    float _posXMultiply = 17;
    /// True while a stage-complete sequence runs (from the completion check until the
    /// rebuilt board clears it). Board input, the merge button and the jokers do nothing
    /// meanwhile. Set here; cleared here and by CoinMaker's grid build; reset by
    /// ResetGameStatics().
    static inline bool IsNextTargetAnimation = false;
    /// True from NextTarget() until the continue button: one sequence per completion.
    bool _isNexTarget = false;
    /// Auxiliary parent that centres the row of entries (same parent space as the row).
    engine::Transform* _testParent = nullptr;
    TargetHolder _currentTargetHolder;
    UIManager* _uiManager = nullptr;
    /// Waypoints of the level-start animation: off-screen start, screen centre, resting place.
    engine::Transform* _goalStartPos = nullptr;
    engine::Transform* _goalMid = nullptr;
    engine::Transform* _goalBasePos = nullptr;
    engine::Object* _goalAnimBackground = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // ---- sets ----
    /// Reconciles the authored and the saved list of sets (before the board is built).
    void SetDataTarget();
    /// Chooses the current set, sets the coin range, fills the goal bar.
    void SetTarget();
    /// Empties the goal bar (entries back to the pool).
    void ClearPreviousTargets();
    /// Fills the goal bar from the current set (saved remainders when there are any).
    void CreateTargets();

    // ---- counting and completion ----
    /// Counts a merge of `mergeAmount` + 1 coins of `coinValue` (`coin` is unused).
    void TargetCoinsChangeValue(int coinValue, int mergeAmount, Coin* coin);
    /// Called by an entry that has just reached 0: starts the sequence when all are done.
    void CheckTargetComplete();
    /// The stage-complete sequence: save record to the next set, reward pop-up.
    void NextTarget();
    /// The continue button: pays 50, closes the pop-up, rebuilds the level.
    void ContinueButton();
    /// Completes the entries whose value is below the coin range (the range moved up).
    void RemoveMinCoinValueTargets();

    /// The goal bar's entrance at level start (only once the tutorial is done). When
    /// it hands the board back, a set whose entries are all done completes.
    void LevelStartTargetGoalAnimation();

    std::vector<TargetCoin*>& SendTargetCoinList() { return targetCoins; }
    TargetHolder SendTheCurrentTarget() const { return _currentTargetHolder; }

    // ---- helpers (scene set-up, scripts, tests) ----
    /// Reward of a completed set, money.
    static constexpr float kStageReward = 50;
    /// Reads authored sets from a level resource's "TargetHolders" array. Entries that
    /// are not sets (or targets that are not {CoinValue, CoinAmount}) are logged and skipped.
    static std::vector<TargetHolder> ParseTargetHolders(const nlohmann::json& sets, const std::string& source);
    /// The authored sets of the level now loaded (LevelManager's level resource); empty
    /// when there is no level or it has none.
    static std::vector<TargetHolder> AuthoredTargetsOfCurrentLevel();

private:
    void CreateRandomTargets();
    /// Completes the stage when every entry is already done (a restored set).
    void CompleteWhenAllMet();
    void SetMinMaxCoinValue();
};
