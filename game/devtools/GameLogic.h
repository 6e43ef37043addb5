// GameLogic: development-build debug keys for the state machine.
// Each frame the first of A, B, C, D, SPACE pressed acts (in that order):
// A MAIN_MENU, B PLAYING, C LEVEL_COMPLETE, D LEVEL_FAIL through the registry;
// SPACE logs the current state's name and enters PLAYING through the facade.
#pragma once

#include <memory>

#include "core/IGameStateFacade.h"
#include "engine/scene/component.h"

class GameLogic : public engine::Component {
public:
    /// Created before the first frame.
    std::unique_ptr<Corvane::GameStatesFactory::IGameStateFacade> GameStateFacade;

    /// Enters MAIN_MENU through the registry, then creates GameStateFacade.
    void Start() override;
    void Update() override;
};
