// GamePlayManager: the gameplay hub the board reaches through Instance.
//
// Owns the GameStateAdapter used for state checks on the board, gives the
// haptic selection tick, and raises the range of new coin values, clearing
// the cells that fall below it.
#pragma once

#include "core/GameStateAdapter.h"
#include "engine/scene/component.h"

class GamePlayManager : public engine::Component {
public:
    /// State checks and changes of the board (created with the component).
    ::GameStateAdapter GameStateAdapter;
    /// The live hub; null when none exists.
    static inline GamePlayManager* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;

    /// The haptic selection tick, when the player has vibration on.
    void SelectionVibrate();
    /// Moves the range of new coins up by one, then clears the cells below it.
    void IncreaseCoinValue();
    /// Blocks board input and empties every cell whose value is below
    /// MinCoinValueData. Starts no refill: the caller's flow (a merge) does.
    void DestoryMinimumValueCoinOnStage();
};
