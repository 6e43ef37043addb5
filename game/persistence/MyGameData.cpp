/*
 * Builds a first-launch progress record and describes its members to the save code. The
 * constructor and the field table both look up rules by member name, so renaming a member means
 * changing the table of rules too.
 */
#include "persistence/MyGameData.h"

#include "persistence/FieldCodec.h"

using save_codec::MakeField;

namespace {
// The first-launch value of a member, from the one table of rules.
int FreshInt(const char* member) { return static_cast<int>(record_rules::Of("MyGameData", member).fresh); }
float FreshFloat(const char* member) { return static_cast<float>(record_rules::Of("MyGameData", member).fresh); }
}  // namespace

// The lists stay empty and GridDataStruct zero. A nested record being read from a save is made
// with the ZeroInitTag constructor instead, so it starts from zeros, not from these values.
MyGameData::MyGameData() {
    CurrentMoney = FreshInt("CurrentMoney");
    MaxCoinValueData = FreshInt("MaxCoinValueData");
    MinCoinValueData = FreshInt("MinCoinValueData");
    CurrentTargetIndex = FreshInt("CurrentTargetIndex");
    StartGameMoney = FreshInt("StartGameMoney");
    MinMergeAmount = FreshInt("MinMergeAmount");
    MinSellAmount = FreshInt("MinSellAmount");
    MaxCoinValuePossibility = FreshFloat("MaxCoinValuePossibility");
    JokerBuyPrice = FreshFloat("JokerBuyPrice");
    DoneTutorial = false;
    CoinMoveSpeed = FreshFloat("CoinMoveSpeed");
    CoinMoveDelay = FreshFloat("CoinMoveDelay");
    // Comes last, so the pass meets the fresh numbers already set.
    CheckNewFields();
}

const std::vector<FieldInfo>& MyGameData::Fields() const {
    // Built on the first call and shared by every record: the entries hold member pointers, not
    // addresses within one object.
    static const std::vector<FieldInfo> table = [] {
        using M = MyGameData;
        std::vector<FieldInfo> t;
        t.push_back(MakeField("CurrentMoney", &M::CurrentMoney));
        // The numbers inside each cell are held to GridData's own rules, not to one looked up for
        // this list.
        t.push_back(MakeField("GridData", &M::GridData));
        t.push_back(MakeField("GridDataStruct", &M::GridDataStruct));
        t.push_back(MakeField("TargetHoldersData", &M::TargetHoldersData));
        // A list of plain ints, so this member's rule applies to each element.
        t.push_back(MakeField("TargetCoinAmounts", &M::TargetCoinAmounts));
        t.push_back(MakeField("MaxCoinValueData", &M::MaxCoinValueData));
        t.push_back(MakeField("MinCoinValueData", &M::MinCoinValueData));
        t.push_back(MakeField("CurrentTargetIndex", &M::CurrentTargetIndex));
        t.push_back(MakeField("StartGameMoney", &M::StartGameMoney));
        t.push_back(MakeField("MinMergeAmount", &M::MinMergeAmount));
        t.push_back(MakeField("MinSellAmount", &M::MinSellAmount));
        t.push_back(MakeField("MaxCoinValuePossibility", &M::MaxCoinValuePossibility));
        t.push_back(MakeField("JokerBuyPrice", &M::JokerBuyPrice));
        t.push_back(MakeField("DoneTutorial", &M::DoneTutorial));
        t.push_back(MakeField("CoinMoveSpeed", &M::CoinMoveSpeed));
        t.push_back(MakeField("CoinMoveDelay", &M::CoinMoveDelay));
        AppendBaseFields(t);
        return t;
    }();
    return table;
}
