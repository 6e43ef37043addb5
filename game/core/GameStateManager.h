// GameStateManager: the scene's state entry point for components without an
// adapter of their own (interface buttons, LevelManager, debug keys). Enters
// MAIN_MENU before its first frame: the scene creates it after every state
// listener, so that each listener has subscribed by then.
#pragma once

#include "core/GameStateAdapter.h"
#include "engine/scene/component.h"

class GameStateManager : public engine::Component {
public:
    using GameStates = Corvane::GameStatesFactory::GameStateFactory::GameStates;
    /// After the default order: listeners subscribe before the first MAIN_MENU.
    static constexpr int kExecutionOrder = 50;

    static inline GameStateManager* Instance = nullptr;
    GameStateAdapter _gameStateAdapter;

    void Awake() override;
    /// Enters MAIN_MENU.
    void Start() override;
    void OnDestroy() override;

    void ChangeState(GameStates newGameState) { _gameStateAdapter.ChangeGameState(newGameState); }
    bool CheckGameState(GameStates checkedGameState) { return _gameStateAdapter.CheckGameState(checkedGameState); }
    GameStates GetCurrentGameState() { return _gameStateAdapter.GetCurrentGameState(); }
};
