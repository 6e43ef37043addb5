#include "board/BoardRecord.h"

#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"

namespace board_record {

MyGameData* Data() {
    const auto& game = GlobalVariables::GameData;
    return game ? game->MyGameData.get() : nullptr;
}

float CoinMoveSpeed() {
    const MyGameData* d = Data();
    return d ? d->CoinMoveSpeed : 0.6f;
}

float CoinMoveDelay() {
    const MyGameData* d = Data();
    return d ? d->CoinMoveDelay : 0.95f;
}

int MinCoinValue() {
    const MyGameData* d = Data();
    return d ? d->MinCoinValueData : 1;
}

int MaxCoinValue() {
    const MyGameData* d = Data();
    return d ? d->MaxCoinValueData : 4;
}

float MaxCoinValuePossibility() {
    const MyGameData* d = Data();
    return d ? d->MaxCoinValuePossibility : 5.0f;
}

bool DoneTutorial() {
    const MyGameData* d = Data();
    return d ? d->DoneTutorial : false;
}

}  // namespace board_record
