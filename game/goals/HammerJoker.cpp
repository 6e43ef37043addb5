#include "goals/HammerJoker.h"

#include "board/CoinInputManager.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "services/EventController.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

void HammerJoker::Function(GridCell* gridCell) {
    SoundController::Play(sound_bank::kHammer, 0.9f);
    gridCell->DestroyCoins();
    // The column above falls in 0.3 s later; the refill's completion makes the
    // jokers usable again and opens board input.
    if (GridManager::Instance) {
        GridManager::Instance->SetTargetTime(0.3f);
        GridManager::Instance->StartFillTimer();
    }
    if (CoinInputManager::Instance) CoinInputManager::Instance->_ignoreRaycast = false;
    if (EventController::Instance) {
        EventController::Instance->SetBoosterBuyData(0);
        EventController::Instance->BoosterBuyEvent();
    }
}
