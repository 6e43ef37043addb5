// The one table of rules for the record's numbers: the writer and the reader
// agree at every limit, a number beyond its rule is mended member by member and
// the rest of the save loads, bytes after the record are kept aside, and every
// use of a live member sees the value its rule gives.
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "board/CoinMovementController.h"
#include "engine/scene/object.h"
#include "game_fixture.h"
#include "persistence/GlobalVariables.h"
#include "persistence/LiveRecord.h"
#include "persistence/RecordCodec.h"
#include "persistence/RecordRules.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveLoadController.h"

namespace fs = std::filesystem;

namespace {

/// A first-launch record with one entry in every list, so that every numeric
/// member of every record type is present once.
std::shared_ptr<GameData> EveryMember() {
    auto g = FirstLaunchRecord();
    auto& m = *g->MyGameData;
    m.GridData = {{5, 3, false}};
    TargetHolder h;
    h.Targets = {{2, 6}};
    h.LevelCoinMinValue = 1;
    h.LevelCoinMaxValue = 4;
    m.TargetHoldersData = {h};
    m.TargetCoinAmounts = {4};
    m.CurrentMoney = 1234;
    g->LevelNumber = 17;
    return g;
}

/// The record type that holds each nested member, by the member's name.
const std::map<std::string, std::string> kHolder = {
    {"Settings", "SettingsData"},         {"Player", "PlayerData"},
    {"MyGameData", "MyGameData"},         {"GridData", "GridData"},
    {"GridDataStruct", "GridData"},       {"TargetHoldersData", "TargetHolder"},
    {"Targets", "TargetValues"},          {"PlayerRotation", "QuaternionDataType"},
    {"PlayerPosition", "Vector3DataType"}};

struct Number {
    SaveJson::json_pointer at;  // where it sits in the tree
    std::string path;           // as the reader names it: GameData.MyGameData.GridData[0].Amount
    const record_rules::Rule* rule;
    bool integral;
};

/// Every number of the tree with its rule: the holder of a member is told by the
/// name of the member that holds it (a vector member of the settings is a
/// Vector3DataType); a list of numbers takes its own member's rule.
void Numbers(const SaveJson& tree, const SaveJson::json_pointer& at, const std::string& path, const std::string& record,
             const std::string& member, std::vector<Number>& out) {
    if (tree.is_number()) {
        const bool integral = tree.is_number_integer() || tree.is_number_unsigned();
        out.push_back({at, path, &record_rules::Of(record, member), integral});
    } else if (tree.is_array()) {
        for (size_t i = 0; i < tree.size(); ++i)
            Numbers(tree[i], at / i, path + "[" + std::to_string(i) + "]", record, member, out);
    } else if (tree.is_object()) {
        const std::string self = member.empty() ? "GameData"
                                 : kHolder.count(member) ? kHolder.at(member)
                                                         : "Vector3DataType";
        for (auto it = tree.begin(); it != tree.end(); ++it)
            if (!BaseData::IsBookkeeping(it.key()))
                Numbers(it.value(), at / it.key(), path + "." + it.key(), self, it.key(), out);
    }
}

std::vector<Number> EveryNumber(const SaveJson& tree) {
    std::vector<Number> out;
    Numbers(tree, SaveJson::json_pointer(), "GameData", "", "", out);
    return out;
}

SaveJson Put(SaveJson tree, const Number& n, double v) {
    if (n.integral && std::isfinite(v))
        tree[n.at] = static_cast<std::int64_t>(v);
    else
        tree[n.at] = v;
    return tree;
}

}  // namespace

// ================================================================ writer and reader agree

TEST(SaveRules, EveryNumberAtItsLimitsReadsBackEqualAndBeyondThemIsMendedToThem) {
    const SaveJson tree = EveryMember()->ToJson();
    const std::vector<Number> numbers = EveryNumber(tree);
    ASSERT_GE(numbers.size(), 60u);  // 25 members of the records, the entries of the lists, the vectors
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.path);
        const double beyond = n.integral ? 1.0 : 0.5;
        const struct {
            double stored, read;
        } cases[] = {
            {n.rule->lo, n.rule->lo},
            {n.rule->hi, n.rule->hi},
            {n.rule->lo - beyond, n.rule->lo},
            {n.rule->hi + beyond, n.rule->hi},
            {n.rule->hi * 4 + 1, n.rule->hi},                       // past any int: 4,000,000,001
            {-std::numeric_limits<double>::infinity(), n.rule->lo},  // what a float may hold
        };
        for (const auto& c : cases) {
            if (n.integral && !std::isfinite(c.stored)) continue;
            save_codec::DecodeNotes notes;
            auto back = RecordCodec<GameData>::Decode(save_codec::EncodeTree(Put(tree, n, c.stored)), &notes);
            ASSERT_TRUE(back);
            const SaveJson got = back->ToJson();
            EXPECT_EQ(static_cast<float>(got[n.at].get<double>()), static_cast<float>(c.read)) << c.stored;
            const bool within = c.stored >= n.rule->lo && c.stored <= n.rule->hi;
            ASSERT_EQ(notes.mended.size(), within ? 0u : 1u) << c.stored;
            if (!within) EXPECT_EQ(notes.mended[0].path, n.path);
            // The rest of the record is the file's.
            if (n.path != "GameData.MyGameData.CurrentMoney") EXPECT_EQ(got["MyGameData"]["CurrentMoney"], 1234);
            // What the game writes back reads without a mend.
            save_codec::DecodeNotes again;
            RecordCodec<GameData>::Decode(RecordCodec<GameData>::Encode(*back), &again);
            EXPECT_TRUE(again.mended.empty());
        }
        if (!n.integral) {  // a NaN reads as the member's first-launch value
            save_codec::DecodeNotes notes;
            auto back = RecordCodec<GameData>::Decode(save_codec::EncodeTree(Put(tree, n, std::nan(""))), &notes);
            EXPECT_EQ(back->ToJson()[n.at].get<double>(), static_cast<float>(n.rule->fresh));
            ASSERT_EQ(notes.mended.size(), 1u);
            EXPECT_NE(notes.mended[0].line.find("not a number"), std::string::npos);
        }
    }
}

TEST(SaveRules, TheWriterSaturatesWhatTheGameHoldsBeyondTheRules) {
    // Values the game could hold in memory (a tester's `set money`, an int limit
    // reached by counting, a slider's NaN): the file holds the limits instead.
    auto g = EveryMember();
    auto& m = *g->MyGameData;
    m.CurrentMoney = 2'100'000'000;
    g->LevelNumber = std::numeric_limits<int>::max();
    m.CurrentTargetIndex = std::numeric_limits<int>::min();
    m.MinMergeAmount = 0;
    m.CoinMoveSpeed = -2;
    m.JokerBuyPrice = std::nanf("");
    m.GridData[0].Amount = 1'000'000;
    m.TargetCoinAmounts = {-3};
    save_codec::DecodeNotes notes;
    auto back = RecordCodec<GameData>::Decode(RecordCodec<GameData>::Encode(*g), &notes);
    EXPECT_TRUE(notes.mended.empty());
    EXPECT_EQ(back->MyGameData->CurrentMoney, 1'000'000'000);
    EXPECT_EQ(back->LevelNumber, 1'000'000'000);
    EXPECT_EQ(back->MyGameData->CurrentTargetIndex, 0);
    EXPECT_EQ(back->MyGameData->MinMergeAmount, 1);
    EXPECT_EQ(back->MyGameData->CoinMoveSpeed, 0);
    EXPECT_EQ(back->MyGameData->JokerBuyPrice, 100);
    EXPECT_EQ(back->MyGameData->GridData[0].Amount, 100);
    EXPECT_EQ(back->MyGameData->TargetCoinAmounts, std::vector<int>{0});
}

// ================================================================ the save on disk

namespace {

class SaveRulesTest : public GameTestBase {
protected:
    std::string SaveFile() const { return DataFile("GameData.corv"); }
    void Start() {
        MakeRuntime();
        rt->Batch([] { engine::Object::Create("SaveLoadController")->AddComponent<SaveLoadController>(); });
        Frames(1);
    }
    static int Damaged() { return engine::Debug::CountPrefix("Game Data: the save is damaged; "); }
};

}  // namespace

TEST_F(SaveRulesTest, ANumberBeyondItsRuleIsMendedAndTheRestOfTheSaveLoads) {
    struct Case {
        const char* name;
        const char* record;  // "" for GameData itself
        const char* member;
        SaveJson stored;
        const char* line;  // the one warning
        double read;
    };
    const std::vector<Case> cases = {
        {"money of 2,100,000,000 (written by an older build)", "MyGameData", "CurrentMoney", 2'100'000'000,
         "member GameData.MyGameData.CurrentMoney holds 2100000000, beyond its range -1000000000..1000000000; read as 1000000000",
         1e9},
        {"level 2,147,483,647", "", "LevelNumber", 2'147'483'647,
         "member GameData.LevelNumber holds 2147483647, beyond its range 0..1000000000; read as 1000000000", 1e9},
        {"an integer at the 64-bit limit", "", "LevelNumber", std::numeric_limits<std::int64_t>::min(),
         "member GameData.LevelNumber holds -9.22337204e+18, beyond its range 0..1000000000; read as 0", 0},
        {"a negative flight time", "MyGameData", "CoinMoveSpeed", -1.5,
         "member GameData.MyGameData.CoinMoveSpeed holds -1.5, beyond its range 0..1000000000; read as 0", 0},
        {"a flight time of 1e30", "MyGameData", "CoinMoveSpeed", 1e30,
         "member GameData.MyGameData.CoinMoveSpeed holds 1e+30, beyond its range 0..1000000000; read as 1000000000", 1e9},
        {"a NaN price", "MyGameData", "JokerBuyPrice", std::nan(""),
         "member GameData.MyGameData.JokerBuyPrice holds NaN, not a number; read as its first-launch value 100", 100},
        {"merges from 0 coins", "MyGameData", "MinMergeAmount", 0,
         "member GameData.MyGameData.MinMergeAmount holds 0, beyond its range 1..1000000000; read as 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::ClearLines();
        for (const auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
        SaveJson tree = EveryMember()->ToJson();
        (*c.record ? tree[c.record] : tree)[c.member] = c.stored;
        const auto original = save_codec::EncodeTree(tree);
        WriteBytes(SaveFile(), original);
        Start();
        ASSERT_TRUE(GlobalVariables::GameData);
        EXPECT_EQ(LoadErrors(), 0);
        EXPECT_EQ(Damaged(), 1);
        EXPECT_EQ(engine::Debug::CountPrefix(std::string("Game Data: the save is damaged; ") + c.line), 1);
        EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save is damaged; member"), 1);  // not "replaced by defaults"
        const BaseData& holder = *c.record ? static_cast<const BaseData&>(*GlobalVariables::GameData->MyGameData)
                                           : *GlobalVariables::GameData;
        EXPECT_EQ(holder.GetMember(c.member).get<double>(), static_cast<float>(c.read));
        // The rest is the player's: the board, the targets, the level or the money.
        const auto& m = *GlobalVariables::GameData->MyGameData;
        EXPECT_EQ(m.GridData, (std::vector<GridData>{{5, 3, false}}));
        EXPECT_EQ(m.TargetCoinAmounts, std::vector<int>{4});
        EXPECT_EQ(std::string(c.member) == "CurrentMoney" ? 1234 : m.CurrentMoney, 1234);
        EXPECT_EQ(std::string(c.member) == "LevelNumber" ? 17 : GlobalVariables::GameData->LevelNumber, 17);
        EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), original);
        // The next save holds the mended value, and the next start says nothing.
        rt->Quit();
        engine::Debug::ClearLines();
        Start();
        EXPECT_EQ(Damaged(), 0);
        EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), original);
    }
}

TEST_F(SaveRulesTest, ThousandsOfMendedNumbersGiveAFewLinesNotThousands) {
    auto g = EveryMember();
    g->MyGameData->GridData.assign(5000, GridData{3, 2, false});
    SaveJson tree = g->ToJson();
    for (auto& cell : tree["MyGameData"]["GridData"]) cell["Amount"] = 1'000'000;
    WriteBytes(SaveFile(), save_codec::EncodeTree(tree));
    Start();
    EXPECT_EQ(Damaged(), save_codec::Reader::kMaxNotedMends + 1);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save is damaged; 4984 more number(s) beyond their range"), 1);
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->GridData[4999].Amount, 100);
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->CurrentMoney, 1234);
    EXPECT_TRUE(fs::exists(DataFile("GameData.corv.bad")));
}

TEST_F(SaveRulesTest, BytesAfterTheRecordAreKeptAsideAndTheRecordLoads) {
    // Junk after a whole record (an edited file, a foreign writer): the record
    // loads, one warning, a copy; the next save ends with the record.
    auto bytes = RecordCodec<GameData>::Encode(*EveryMember());
    const size_t record = bytes.size();
    for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 37));
    WriteBytes(SaveFile(), bytes);
    Start();
    EXPECT_EQ(LoadErrors(), 0);
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->CurrentMoney, 1234);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 17);
    EXPECT_EQ(Damaged(), 1);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save is damaged; 100 byte(s) follow the record"), 1);
    EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), bytes);
    rt->Quit();
    EXPECT_EQ(ReadBytes(SaveFile()).size(), record);
    engine::Debug::ClearLines();
    Start();
    EXPECT_EQ(Damaged(), 0);
}

// ================================================================ the live record

TEST(LiveRecord, EveryReaderGivesTheRuleValueAndTheSaveAgrees) {
    // A record holding what no rule allows, as the panel's sliders or a tester's
    // `set` could leave it: the live reader gives the value the save reader would
    // mend it to, and the value the writer saturates it at.
    ResetGameStatics();
    struct Case {
        const char* member;
        double stored;
        double read;
        void (*set)(MyGameData&, double);  // the raw value: access by name would go through the reader
        double (*live)();
    };
    using M = MyGameData;
    const std::vector<Case> cases = {
        {"CoinMoveSpeed", -2, 0, [](M& m, double v) { m.CoinMoveSpeed = float(v); },
         [] { return double(live_record::CoinMoveSpeed()); }},
        {"CoinMoveSpeed", std::nan(""), 0.6, [](M& m, double v) { m.CoinMoveSpeed = float(v); },
         [] { return double(live_record::CoinMoveSpeed()); }},
        {"CoinMoveSpeed", 1e30, 1e9, [](M& m, double v) { m.CoinMoveSpeed = float(v); },
         [] { return double(live_record::CoinMoveSpeed()); }},
        {"MinMergeAmount", -7, 1, [](M& m, double v) { m.MinMergeAmount = int(v); },
         [] { return double(live_record::MinMergeAmount()); }},
        {"MinMergeAmount", 2e9, 1e9, [](M& m, double v) { m.MinMergeAmount = int(v); },
         [] { return double(live_record::MinMergeAmount()); }},
        {"CurrentMoney", 2.1e9, 1e9, [](M& m, double v) { m.CurrentMoney = int(v); },
         [] { return double(live_record::CurrentMoney()); }},
        {"CurrentTargetIndex", -4, 0, [](M& m, double v) { m.CurrentTargetIndex = int(v); },
         [] { return double(live_record::CurrentTargetIndex()); }},
        {"JokerBuyPrice", std::nan(""), 100, [](M& m, double v) { m.JokerBuyPrice = float(v); },
         [] { return double(live_record::JokerBuyPrice()); }},
        {"MaxCoinValueData", -2e9, -1e9, [](M& m, double v) { m.MaxCoinValueData = int(v); },
         [] { return double(live_record::MaxCoinValue()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.stored));
        GlobalVariables::GameData = EveryMember();
        c.set(*GlobalVariables::GameData->MyGameData, c.stored);
        EXPECT_EQ(static_cast<float>(c.live()), static_cast<float>(c.read));
        auto saved = RecordCodec<GameData>::Decode(RecordCodec<GameData>::Encode(*GlobalVariables::GameData));
        EXPECT_EQ(static_cast<float>(saved->MyGameData->GetMember(c.member).get<double>()), static_cast<float>(c.read));
    }
    // Without a record every reader gives the first-launch value, the switches are off.
    GlobalVariables::GameData.reset();
    EXPECT_FLOAT_EQ(live_record::CoinMoveSpeed(), 0.6f);
    EXPECT_FLOAT_EQ(live_record::CoinMoveDelay(), 0.95f);
    EXPECT_EQ(live_record::MinMergeAmount(), 3);
    EXPECT_EQ(live_record::StartGameMoney(), 50);
    EXPECT_FALSE(live_record::VibrationOn() || live_record::SoundsOn() || live_record::DoneTutorial());
    ResetGameStatics();
}

TEST_F(PlayTest, EveryCoinFlightTakesTheSameHeldFlightTime) {
    // The stack's flight, the refill from above and the new coins all fly for the
    // value the live reader gives: a negative time is 0, a NaN the fresh 0.6 s.
    for (const float stored : {-2.0f, std::nanf(""), 0.3f}) {
        SCOPED_TRACE(stored);
        Play();
        PaintDistinct();
        const std::vector<GridCell*> path = {Cell(2, 1), Cell(2, 2), Cell(2, 3)};
        for (size_t k = 0; k < path.size(); ++k) Fill(path[k], 7, static_cast<int>(k) + 1);
        GridCell* t = path.back();
        constexpr float kUnflown = -99;
        for (GridCell* cell : Grid()->AllGridCells) cell->MyCoinMovementController->_speed = kUnflown;
        Data()->CoinMoveSpeed = stored;
        const float held = live_record::CoinMoveSpeed();
        EXPECT_EQ(held, stored != stored ? 0.6f : std::max(0.0f, stored));
        PressAndDrag(path);
        Release();
        EXPECT_EQ(t->MyCoinMovementController->_speed, held);  // the stack
        Seconds(2.5f);
        int flown = 0;
        for (GridCell* cell : Grid()->AllGridCells) {
            const float speed = cell->MyCoinMovementController->_speed;
            if (speed == kUnflown) continue;
            ++flown;
            EXPECT_EQ(speed, held) << cell->Row() << "," << cell->myXindex;
        }
        // The stack's cell, both sources and the column above them (refill and new coins).
        EXPECT_GE(flown, 3 + 2);
        Data()->CoinMoveSpeed = 0.6f;
        Seconds(1.0f);
    }
}
