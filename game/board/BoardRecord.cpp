#include "board/BoardRecord.h"

#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"

namespace board_record {

MyGameData* Data() {
    const auto& game = GlobalVariables::GameData;
    return game ? game->MyGameData.get() : nullptr;
}

namespace {

// One field of the live record, or `fresh` (what a new record holds) without one.
template <typename T>
T Read(T MyGameData::*field, T fresh) {
    const MyGameData* d = Data();
    return d ? d->*field : fresh;
}

}  // namespace

float CoinMoveSpeed() { return Read(&MyGameData::CoinMoveSpeed, 0.6f); }
float CoinMoveDelay() { return Read(&MyGameData::CoinMoveDelay, 0.95f); }
int MinCoinValue() { return Read(&MyGameData::MinCoinValueData, 1); }
int MaxCoinValue() { return Read(&MyGameData::MaxCoinValueData, 4); }
float MaxCoinValuePossibility() { return Read(&MyGameData::MaxCoinValuePossibility, 5.0f); }
bool DoneTutorial() { return Read(&MyGameData::DoneTutorial, false); }

}  // namespace board_record
