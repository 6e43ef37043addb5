// GameStateFacade: the framework's access to the state machine.
// Reads the state from GameStateController::Instance's asset (the shared
// asset when no controller exists) and changes it through the registry.
#pragma once

#include "core/IGameStateFacade.h"

namespace Corvane::GameStatesFactory {

class GameStateFacade : public IGameStateFacade {
public:
    GameStateFactory::GameStates GetCurrentGameState() override;
    /// GameStateFactory::GetGameState(newState)->ChangeGameState().
    void ChangeGameState(GameStateFactory::GameStates newState) override;
    /// True when checkedGameState is the asset's CurrentGameState.
    bool CheckGameState(GameStateFactory::GameStates checkedGameState) override;
};

}  // namespace Corvane::GameStatesFactory
