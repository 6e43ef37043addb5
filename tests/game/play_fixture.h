// The whole game scene for the play-action tests: a player who has finished the
// tutorial starts the game (a save written by a first launch, then loaded by a
// second one), the board is built and its coins have landed. The pointer is fed
// through the runtime's InputState and the game is stepped frame by frame, so
// every press goes through the camera, the ray casts, the drag marker's trigger
// and the physics step exactly as a player's does (helpers in game_fixture.h).
#pragma once

#include <utility>
#include <vector>

#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/GamePlayManager.h"
#include "board/MergeManager.h"
#include "core/GameStateManager.h"
#include "game_fixture.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SettingsData.h"

class PlayTest : public GameTestBase {
protected:
    void SetUp() override {
        BeginTest("coinstack-play");
        // First launch: a fresh record is written; the player finishes the tutorial.
        StartGame();
        Frames(1);
        GlobalVariables::GameData->MyGameData->DoneTutorial = true;
        GlobalVariables::GameData->Settings->Vibration = true;
        SaveLoadController::Instance->SaveGameData();
        // The launch under test.
        Launch();
    }

    /// A new launch on the data folder: the board is built and its coins land.
    void Launch() {
        Restart();
        Frames(2);
        Seconds(2.5f);
    }

    // ---- game ----
    /// Enters PLAYING the way a level reset does, with board input open.
    void Play() {
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        Frames(1);
        ASSERT_FALSE(Input()->_ignoreRaycast);
    }
    static CoinInputManager* Input() { return CoinInputManager::Instance; }
    static CoinController* Path() { return CoinController::Instance; }
    static GridManager* Grid() { return GridManager::Instance; }
    static engine::Vec3 MarkerPos() { return CoinController::Instance->transform()->position(); }

    /// [row, col] of every path cell.
    static std::vector<std::pair<int, int>> PathCells() {
        std::vector<std::pair<int, int>> out;
        for (GridCell* c : CoinController::Instance->_selectedGridCells) out.emplace_back(c->Row(), c->myXindex);
        return out;
    }
};
