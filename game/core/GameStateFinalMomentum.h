// GameStateFinalMomentum: the game's own tenth state class (FINAL_MOMENTUM).
#pragma once

#include "core/GameState.h"

class GameStateFinalMomentum : public Corvane::GameStatesFactory::GameState {
public:
    GameStateFinalMomentum() = default;
    Corvane::GameStatesFactory::GameStateFactory::GameStates MyState() const override {
        return Corvane::GameStatesFactory::GameStateFactory::GameStates::FINAL_MOMENTUM;
    }
};
