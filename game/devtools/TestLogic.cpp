/*
 * Polls the debug keys on each Update and turns a press into a call on LevelManager or a state
 * change on GameStateManager. The tests are not chained, so several presses in one frame run top
 * to bottom. With F and P together, ChangeState gets LEVEL_FAIL first and PAUSE last.
 */
#include "devtools/TestLogic.h"

#include "core/GameStateManager.h"
#include "engine/input/input.h"
#include "levels/LevelManager.h"

void TestLogic::Update() {
    using engine::Input;
    using GameStates = GameStateManager::GameStates;
    if (Input::GetKeyDown("R") && LevelManager::Instance) LevelManager::Instance->ResetTheScene();
    if (Input::GetKeyDown("N") && LevelManager::Instance) LevelManager::Instance->NextLevel();
    // Each key acts on its own; the manager may vanish in between (a reload).
    auto change = [](GameStates s) {
        if (GameStateManager::Instance) GameStateManager::Instance->ChangeState(s);
    };
    if (Input::GetKeyDown("F")) change(GameStates::LEVEL_FAIL);
    if (Input::GetKeyDown("W")) change(GameStates::LEVEL_COMPLETE);
    if (Input::GetKeyDown("P")) change(GameStates::PAUSE);
    if (Input::GetKeyDown("I")) change(GameStates::SCENE_INTRO);
    if (Input::GetKeyDown("E")) change(GameStates::SCENE_ENDING);
    if (Input::GetKeyDown("T")) change(GameStates::TUTORIAL);
}
