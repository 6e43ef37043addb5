// GameStateAdapter: a component's own access to the state machine; forwards
// to the GameStateFacade it owns. Held by value by the components that need it.
#pragma once

#include <any>

#include "core/GameStateFacade.h"

class GameStateAdapter : public IGameStateFacade {
public:
    using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;

    Corvane::GameStatesFactory::GameStateFacade Facade;

    GameStates GetCurrentGameState() override { return Facade.GetCurrentGameState(); }
    void ChangeGameState(GameStates newState) override { Facade.ChangeGameState(newState); }
    bool CheckGameState(GameStates checkedGameState) override { return Facade.CheckGameState(checkedGameState); }
    /// Not implemented: always throws std::logic_error. Nothing calls it.
    bool CheckGameState(const std::any& pLAYING);
};
