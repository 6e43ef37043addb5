// GameStateController: records state changes in the state asset and raises
// the general event, then the one per-state event of the new state.
//
// Raising is synchronous and re-entrant: a listener that changes the state
// again causes a complete nested change before the outer raise goes on.
// Listener lists are walked as a snapshot (engine::Event): listeners added
// during a raise are first called by the next raise, removed ones are skipped.
// There is no guard against entering the current state again.
#pragma once

#include "core/GameStateDataScriptable.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace Corvane::GameStatesFactory {

class GameStateController : public engine::Component {
public:
    using GameStates = GameStateFactory::GameStates;
    static constexpr int kExecutionOrder = -800;

    /// The controller published at creation; nullptr once it is destroyed.
    static inline GameStateController* Instance = nullptr;
    /// The state asset; the scene sets it (Awake falls back to the shared asset).
    GameStateDataScriptable* GameStateData = nullptr;

    /// The general event: every change, with the new state.
    engine::Event<GameStates> OnGameStateChange;
    engine::Event<> OnGameStateChangeMainMenu;
    engine::Event<> OnGameStateChangePlaying;
    engine::Event<> OnGameStateChangeLevelComplete;
    engine::Event<> OnGameStateChangeLevelFail;
    engine::Event<> OnGameStateChangeFinalMomentum;
    engine::Event<> OnGameStateChangePause;
    engine::Event<> OnGameStateChangeSettings;
    engine::Event<> OnGameStateChangeTutorial;
    engine::Event<> OnGameStateChangeSceneIntro;
    engine::Event<> OnGameStateChangeSceneEnding;

    void Awake() override;
    void OnDestroy() override;

    /// Updates the asset (prev <- current, current <- state), raises
    /// OnGameStateChange(state), then the per-state event of `state`.
    void InvokeOnGameStateChange(GameStates state);

    /// The per-state event of `state`, or nullptr for a value outside 0..9.
    engine::Event<>* EventOf(GameStates state);
};

}  // namespace Corvane::GameStatesFactory
