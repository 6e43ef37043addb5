// MyGameData: game progress and the tuning values the board, goals and
// settings panels read and write in place.
#pragma once

#include <vector>

#include "persistence/BaseData.h"
#include "persistence/GridData.h"
#include "persistence/TargetHolder.h"

class MyGameData : public BaseData {
public:
    static constexpr const char* kTypeName = "MyGameData";

    int CurrentMoney = 0;
    /// Board snapshot, one entry per cell in GridManager::AllGridCells order.
    std::vector<::GridData> GridData;
    /// A spare entry that every board snapshot resets to all zero.
    ::GridData GridDataStruct;
    /// The target sets as played: the authored ones plus every generated one.
    std::vector<TargetHolder> TargetHoldersData;
    /// Remaining merge amounts of the goal coins shown, in goal-bar order.
    std::vector<int> TargetCoinAmounts;
    int MaxCoinValueData = 0;
    int MinCoinValueData = 0;
    int CurrentTargetIndex = 0;
    int StartGameMoney = 0;
    int MinMergeAmount = 0;
    int MinSellAmount = 0;
    /// Percent chance that a new coin takes MaxCoinValueData.
    float MaxCoinValuePossibility = 0;
    float JokerBuyPrice = 0;
    bool DoneTutorial = false;
    float CoinMoveSpeed = 0;
    float CoinMoveDelay = 0;

    /// Fresh values from the table of rules (RecordRules.h: money 0, start money 50, merge 3, sell 3, chance 5, joker
    /// 100, speed 0.6, delay 0.95), then the migration pass.
    MyGameData();
    explicit MyGameData(ZeroInitTag) {}

    const std::vector<FieldInfo>& Fields() const override;
    std::shared_ptr<BaseData> NewDefault() const override { return std::make_shared<MyGameData>(); }
    const char* TypeName() const override { return kTypeName; }
};
