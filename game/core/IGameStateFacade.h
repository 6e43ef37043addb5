// The two state-machine access interfaces: the framework's
// Corvane::GameStatesFactory::IGameStateFacade and the game's own
// ::IGameStateFacade, with the same three operations.
#pragma once

#include "core/GameStateFactory.h"

namespace Corvane::GameStatesFactory {

class IGameStateFacade {
public:
    virtual ~IGameStateFacade() = default;
    virtual GameStateFactory::GameStates GetCurrentGameState() = 0;
    virtual void ChangeGameState(GameStateFactory::GameStates newState) = 0;
    virtual bool CheckGameState(GameStateFactory::GameStates checkedGameState) = 0;
};

}  // namespace Corvane::GameStatesFactory

class IGameStateFacade {
public:
    virtual ~IGameStateFacade() = default;
    virtual Corvane::GameStatesFactory::GameStateFactory::GameStates GetCurrentGameState() = 0;
    virtual void ChangeGameState(Corvane::GameStatesFactory::GameStateFactory::GameStates newState) = 0;
    virtual bool CheckGameState(Corvane::GameStatesFactory::GameStateFactory::GameStates checkedGameState) = 0;
};
