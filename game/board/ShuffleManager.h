// ShuffleManager: the stuck check and the free shuffle.
//
// The player is stuck when no cell can merge, no connected region of equal
// values (8-neighbourhood) has three cells, and the money is below the joker
// price. Only then is the shuffle button shown; its press deals the saved
// board snapshot out to the cells in a new random order, rebuilds the board
// and saves it. The shuffle costs nothing.
//
// The check runs after every grid build (0.1 s and 0.5 s later), every refill
// completion, every merge (per cell and per press) and the plus-one joker.
#pragma once

#include <vector>

#include "engine/loop/random.h"
#include "engine/scene/component.h"
#include "persistence/GridData.h"

namespace engine {
class Button;
}
class GridCell;

class ShuffleManager : public engine::Component {
public:
    static inline ShuffleManager* Instance = nullptr;

    /// Generator of the shuffle order, seeded from the runtime's generator at construction.
    engine::SystemRandom rand;
    /// Scratch list: the region found by the last search.
    std::vector<GridCell*> StackeableGridcells;
    /// The shuffle button; its press runs ShuffleButtonOnClick (scene value).
    engine::Button* _shuffleButton = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// Hides the shuffle button when a merge, a stack or a joker is possible;
    /// shows it when the player is stuck with less money than the joker price.
    void CheckHaveStackeableCoins();
    /// Bound to the shuffle button: hides it, shuffles the snapshot, rebuilds and saves the board.
    void ShuffleButtonOnClick();

    /// Whether the shuffle button is shown now.
    bool ShuffleButtonShown() const;

    /// Fisher-Yates from the end: for n = size .. 2, swap entries n-1 and rand.Next(n).
    void ShuffleList(std::vector<GridData>& list);

private:
    void TryShuffleButtonEnabled();
    void ShuffleButtonSetEnabled(bool state);
};
