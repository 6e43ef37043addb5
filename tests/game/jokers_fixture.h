// The whole game scene for the booster, shuffle and hint tests: the tutorial is
// done, the board is built, its coins have landed and the game is PLAYING with
// board input open. Presses go through the runtime's pointer, so a tap on a
// booster button goes through the UI's event system and a tap on a coin through
// the camera ray, as a player's would (helpers in game_fixture.h).
#pragma once

#include "board/CoinInputManager.h"
#include "board/GridCoinAnimationController.h"
#include "board/Helper.h"
#include "board/MergeController.h"
#include "board/MergeManager.h"
#include "board/ShuffleManager.h"
#include "core/GameStateManager.h"
#include "engine/tween/tween.h"
#include "game_fixture.h"
#include "goals/JokerBase.h"
#include "goals/JokerManager.h"
#include "goals/MoneyManager.h"
#include "scenes/GoalsScene.h"

class JokerSceneTest : public GameTestBase {
protected:
    void SetUp() override {
        BeginTest("coinstack-jokers");
        StartGame();
        Frames(1);
        Data()->DoneTutorial = true;
        Frames(1);
        Seconds(2.5f);
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        Frames(1);
        engine::Debug::ClearLines();
    }

    // ---- game ----
    static JokerManager* Jokers() { return JokerManager::Instance; }
    static JokerBase* Hammer() { return JokerManager::Instance->HammerJoker; }
    static JokerBase* PlusOne() { return JokerManager::Instance->PlusOneJoker; }
    static float Money() { return MoneyManager::Instance->_money; }
    static void SetMoney(float m) { MoneyManager::Instance->SetMoney(m); }
    static bool ShownByName(const char* name) { return engine::UI::FindShown(name) != nullptr; }
    static bool RingShown(GridCell* cell) { return cell->MyCoinsAnimationController->JokerDotCircle->activeSelf(); }
    /// Every coin of the cell is being scaled (a pulse, or the 0.2 s return of a stopped one).
    static bool Pulsing(GridCell* cell) {
        if (cell->MyCoins.empty()) return false;
        for (Coin* coin : cell->MyCoins)
            if (!engine::tween::IsTweening(coin->_coinModel->transform())) return false;
        return true;
    }
};
