// UndoManager: takes back the last move (a stack, a merge press, a booster use,
// a shuffle) and the undo button beside the boosters.
//
// A move calls MoveStarts() just before it changes anything. When the board is
// at rest then (no flight, merge, refill or stage-complete sequence running) the
// manager keeps an undo point: every cell's value and coin count, the merge
// list's order, the money (cash still flying included), the goal-bar
// remainders, the coin range, the armed booster and the
// state of both random generators (so that playing the same move again deals
// the same new coins: undo is not a free re-roll). A move that starts while the
// previous one still settles keeps the earlier point: undo then takes back both,
// to the last moment the board was at rest.
//
// Undo() is possible when a point is kept and the board is at rest again (and
// no cash is flying, which would land on the restored amount). It puts every
// value back as it was, re-arms the booster that was armed, logs the analytics
// event "Undo", saves, and drops the point: one step, so the button is greyed
// until the next move. A completed stage, a level start (every rebuild enters
// PLAYING) and the tutorial drop the point: undo never crosses a stage.
//
// Money is neither charged nor given: what the move earned is taken back, what
// it spent is returned.
#pragma once

#include <random>
#include <vector>

#include "core/GameStateDependency.h"
#include "engine/loop/random.h"

namespace engine {
class Button;
class Object;
}  // namespace engine

class UndoManager : public Corvane::GameStatesFactory::GameStateDependency {
public:
    static inline UndoManager* Instance = nullptr;

    /// The undo button (bound in the scene to Undo()).
    engine::Button* _undoButton = nullptr;
    /// Its look while an undo is possible, and its greyed look otherwise.
    engine::Object* _enabledLook = nullptr;
    engine::Object* _disabledLook = nullptr;

    void Awake() override;
    /// Keeps the button's look in step with Available().
    void Update() override;
    void OnDestroy() override;
    /// A level start (first build, rebuild, next stage): nothing to take back.
    void OnStateChangePlayingCallback() override;

    /// Called by every move just before it changes the board, the money or the
    /// targets. No-op without a manager.
    static void MoveStarts();
    /// Called when a stage completes: the point is dropped. No-op without a manager.
    static void StageClosed();

    /// True when a point is kept and the board is at rest.
    bool Available() const;
    /// Takes back the last move; false (nothing changed) when not Available().
    bool Undo();
    /// Drops the point.
    void Forget() { _has = false; }

    /// True when no move is under way: board input open, no merge, refill,
    /// booster effect or stage-complete sequence running, no coin moving, and
    /// the tutorial done. A booster may be armed.
    static bool BoardAtRest();

private:
    struct Cell {
        int value = 0;
        int amount = 0;
        std::vector<bool> tutorial;  // each coin's TutorialCoin, bottom first
    };
    bool _has = false;
    int _targetIndex = 0;
    int _levelIndex = 0;
    std::vector<Cell> _cells;            // GridManager::AllGridCells order
    std::vector<int> _mergeOrder;        // indexes into _cells, in merge-list order
    float _money = 0;                    // including cash still flying
    std::vector<float> _targets;         // exact remainders, goal-bar order
    std::vector<int> _targetAmounts;     // MyGameData.TargetCoinAmounts
    int _minCoin = 0, _maxCoin = 0;      // the coin range
    int _armed = -1;                     // JokerBase::Types of the armed booster; -1: none
    std::mt19937_64 _random;             // the runtime's generator
    engine::SystemRandom _shuffleRandom{0};

    void Capture();
    void RefreshLook();
};
