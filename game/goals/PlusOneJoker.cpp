/*
 * Raises the coins of one cell by one value, then brings the board's state into line with it. The
 * cell changes first, so the stuck check and the board snapshot that follow both work on the new
 * value. Singletons absent from the scene are skipped.
 */
#include "goals/PlusOneJoker.h"

#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridDataSaver.h"
#include "board/ShuffleManager.h"
#include "goals/JokerManager.h"
#include "persistence/SaveLoadController.h"
#include "services/EventController.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

void PlusOneJoker::Function(GridCell* gridCell) {
    gridCell->ChangeMyCoinsValues(gridCell->Value() + 1);
    SoundController::Play(sound_bank::kPlusOne, 0.7f);
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
    if (ShuffleManager::Instance) ShuffleManager::Instance->CheckHaveStackeableCoins();
    GridDataSaver::SaveOnStageGridData();
    SaveLoadController::MoveLanded();
    if (JokerManager::Instance) JokerManager::Instance->IsUsableJoker = true;
    if (EventController::Instance) {
        EventController::Instance->SetBoosterBuyData(1);
        EventController::Instance->BoosterBuyEvent();
    }
}
