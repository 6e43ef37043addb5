// Save records, migration by member name, the guarded save store with real
// files on disk, SaveLoadController's load/save/reset paths, the JSON export
// and import, and the storage layer under them.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "camera/CameraFollow.h"
#include "devtools/SaveLoadTestLogic.h"
#include "engine/scene/object.h"
#include "engine/storage/storage.h"
#include "game_fixture.h"
#include "persistence/DataManager.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/PlayerPrefManager.h"
#include "persistence/RecordRules.h"
#include "persistence/SampleRecords.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SaveTransfer.h"
#include "services/VibrationController.h"

using engine::Object;
namespace fs = std::filesystem;

namespace {

bool Contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

/// The stored form with one member (and, optionally, its name) removed.
SaveJson Without(SaveJson graph, const std::string& record, const std::string& member, bool keepName = false) {
    // An empty record name selects the root. The graph parameter is a copy, so the edits through
    // this reference never reach the caller's tree, and one stored tree can serve several cases.
    SaveJson& r = record.empty() ? graph : graph[record];
    r.erase(member);
    if (!keepName) {
        auto& names = r["PreviousFieldNames"];
        SaveJson kept = SaveJson::array();
        // Names are compared as JSON strings. The order of the remaining names is kept, so the
        // list differs from the original only by the one member.
        for (auto& n : names)
            if (n != member) kept.push_back(n);
        names = kept;
    }
    return graph;
}

// Takes the stored tree through the same two steps as a load, without a disk: decode into a
// record, then CheckNewFields, which compares PreviousFieldNames with the members this build has,
// fills the unrecorded ones and updates the list. Callers must pass a tree that decodes, since a
// decoding error is thrown and not caught here.
std::shared_ptr<GameData> LoadAndMigrate(const SaveJson& stored) {
    auto g = RecordCodec<GameData>::FromTree(stored);
    g->CheckNewFields();
    return g;
}

}  // namespace

// ================================================================ records and migration

// Pure functions of the records: no runtime, no fixture.

TEST(SaveRecord, FreshRecordHoldsTheFirstLaunchValues) {
    auto g = FirstLaunchRecord();
    ASSERT_TRUE(g->Settings && g->Player && g->MyGameData);
    // Every number of the records without a camera argument: its fresh value in the
    // one table of rules, and a member of the table that no record has is a typo.
    const std::map<std::string_view, const BaseData*> records = {
        {"GameData", g.get()}, {"SettingsData", g->Settings.get()}, {"PlayerData", g->Player.get()},
        {"MyGameData", g->MyGameData.get()}};
    // Counts the int and float members that have a rule, including those the loop then leaves
    // unchecked, so the total below covers the whole set.
    int numbers = 0;
    for (const auto& [record, rec] : records)
        for (const FieldInfo& f : rec->Fields()) {
            // && binds tighter than ||, so a member is skipped when it has no rule, or when its
            // type is neither int nor float.
            if (!f.rule || f.type != "int" && f.type != "float") continue;
            ++numbers;
            SCOPED_TRACE(f.name);
            // Comparing addresses tells whether the lookup gave the shared kNumber rule instead of
            // a row of the member's own. Such settings get their first value elsewhere, so the
            // shared rule's fresh value says nothing about them.
            if (record == "SettingsData" && &record_rules::Of(record, f.name) == &record_rules::kNumber) continue;
            // The fresh value is narrowed to float because the member was stored as one: 0.95 held
            // in a float and read back as a double is about 0.94999999, which would not equal the
            // double 0.95.
            EXPECT_EQ(rec->GetMember(f.name).get<double>(), static_cast<float>(f.rule->fresh));
        }
    // The sum is 25. Adding or removing an int or float member with a rule changes it, so the new
    // member's rule gets looked at here.
    EXPECT_EQ(numbers, 1 + 12 + 1 + 11);  // LevelNumber; Settings' floats; PlayerSpeed; MyGameData's
    for (const record_rules::MemberRule& m : record_rules::kTable) {
        // A first launch has an empty grid, so there is no GridData entry here to look the member
        // up in, and its rows pass unchecked. A row for another record type that is not in the map
        // above fails.
        const bool plain = m.record == "GridData";
        EXPECT_TRUE(plain || (records.count(m.record) && records.at(m.record)->FindField(m.member)))
            << m.record << "." << m.member;
    }
    const MyGameData& m = *g->MyGameData;
    EXPECT_EQ(m.StartGameMoney, 50);  // the table holds what a first launch has
    EXPECT_FLOAT_EQ(m.CoinMoveSpeed, 0.6f);
    EXPECT_FALSE(m.DoneTutorial);
    EXPECT_TRUE(m.GridData.empty() && m.TargetHoldersData.empty() && m.TargetCoinAmounts.empty());
    const SettingsData& s = *g->Settings;
    EXPECT_TRUE(s.Sounds && s.Vibration);
    EXPECT_FLOAT_EQ(s.FreeCameraMoveFactor, 0.75f);
    EXPECT_FLOAT_EQ(s.FreeCameraMoveFactorDefault, 0.75f);
    EXPECT_EQ(s.FreeCameraAngles, s.FreeCameraAnglesDefault);
    EXPECT_EQ(s.TargetCameraPosOffsetDefault, Vector3DataType(0, 12, -8));
    EXPECT_FALSE(s.RemoteLevelOrder.has_value());
    EXPECT_FLOAT_EQ(g->Player->PlayerSpeed, 3.5f);
    // Every record has been through its pass: it remembers its own names.
    for (BaseData* r : std::initializer_list<BaseData*>{g.get(), g->Settings.get(), g->Player.get(), g->MyGameData.get()}) {
        // CheckNewFields ends by making the previous list equal to the current one. Without that,
        // the next load would take known members for new ones and overwrite their values with
        // defaults.
        EXPECT_EQ(r->PreviousFieldNames, r->CurrentFieldNames) << r->TypeName();
        EXPECT_EQ(r->CurrentFieldNames.back(), "CurrentFieldTypes");
        // The two lists run in parallel, one type for each name, with the bookkeeping members
        // included.
        EXPECT_EQ(r->CurrentFieldTypes.size(), r->CurrentFieldNames.size());
    }
    // The argument-less constructors: GameData and SettingsData set nothing.
    EXPECT_FALSE(GameData().Settings);
    EXPECT_FALSE(SettingsData().Vibration);
    // This constructor does set its defaults, which is why a save lacking CoinMoveDelay gets 0.95
    // from migration, while a save lacking the Player record gets nothing.
    EXPECT_FLOAT_EQ(MyGameData().CoinMoveDelay, 0.95f);
}

TEST(SaveRecord, MigrationDecidesNewMembersByNameOnly) {
    auto base = FirstLaunchRecord();
    // The stored values differ from the fresh ones (77 against 0, 250 against 100, 0 against 50,
    // level 6 against 0), so a wrongly refilled member shows up in the checks below.
    base->MyGameData->CurrentMoney = 77;
    base->MyGameData->JokerBuyPrice = 250;
    base->MyGameData->StartGameMoney = 0;
    base->LevelNumber = 6;
    const SaveJson stored = base->ToJson();

    {  // A member added since the save was written takes the fresh default.
        auto g = LoadAndMigrate(Without(stored, "MyGameData", "CoinMoveDelay"));
        EXPECT_FLOAT_EQ(g->MyGameData->CoinMoveDelay, 0.95f);
        EXPECT_EQ(g->MyGameData->CurrentMoney, 77);
        EXPECT_FLOAT_EQ(g->MyGameData->JokerBuyPrice, 250);
        EXPECT_EQ(g->MyGameData->StartGameMoney, 0);  // stored zero with its name: kept
        EXPECT_EQ(g->LevelNumber, 6);
        EXPECT_TRUE(Contains(g->MyGameData->PreviousFieldNames, "CoinMoveDelay"));
    }
    {  // A value present in the file but missing from the name list is replaced.
        SaveJson s = stored;
        // Only the name goes; the value 250 stays in the tree. The result of 100 below therefore
        // shows that the name list decides, not the presence of a value.
        auto& names = s["MyGameData"]["PreviousFieldNames"];
        names.erase(std::find(names.begin(), names.end(), "JokerBuyPrice"));
        EXPECT_FLOAT_EQ(LoadAndMigrate(s)->MyGameData->JokerBuyPrice, 100);
    }
    {  // A new string of the settings stays absent, not empty.
        auto g = LoadAndMigrate(Without(stored, "Settings", "RemoteLevelOrder"));
        EXPECT_FALSE(g->Settings->RemoteLevelOrder.has_value());
    }
    {  // A stored false with its name stays false.
        SaveJson s = stored;
        s["MyGameData"]["DoneTutorial"] = false;
        EXPECT_FALSE(LoadAndMigrate(s)->MyGameData->DoneTutorial);
    }
    {  // No recorded names: nothing is filled, the names are recorded.
        SaveJson s = Without(stored, "MyGameData", "CoinMoveDelay");
        s["MyGameData"]["PreviousFieldNames"] = SaveJson::array();
        auto g = LoadAndMigrate(s);
        // The decoder leaves the absent member at 0, and the pass has no names to compare with, so
        // it cannot tell new members from old ones. Since the name is recorded now, a later load
        // keeps this 0 as a stored value.
        EXPECT_FLOAT_EQ(g->MyGameData->CoinMoveDelay, 0);
        EXPECT_EQ(g->MyGameData->PreviousFieldNames, g->MyGameData->CurrentFieldNames);
    }
    {  // A new record member of GameData gets what GameData() has: nothing.
        auto g = LoadAndMigrate(Without(stored, "", "Player"));
        EXPECT_FALSE(g->Player);
        EXPECT_TRUE(Contains(g->PreviousFieldNames, "Player"));
    }
    {  // A member this build no longer has is ignored.
        SaveJson s = stored;
        s["MyGameData"]["RetiredCounter"] = 5;
        EXPECT_EQ(LoadAndMigrate(s)->MyGameData->CurrentMoney, 77);
    }
}

TEST(SaveRecord, MembersAreReachableByName) {
    auto g = FirstLaunchRecord();
    EXPECT_EQ(g->MyGameData->GetMember("MinMergeAmount"), 3);
    EXPECT_TRUE(g->MyGameData->SetMember("MinMergeAmount", 5));
    EXPECT_EQ(g->MyGameData->MinMergeAmount, 5);
    // An unknown name is reported by the return value, while a value of the wrong kind for a known
    // name throws, so callers have two failures to handle.
    EXPECT_FALSE(g->MyGameData->SetMember("NoSuchMember", 1));
    EXPECT_THROW(g->MyGameData->SetMember("MinMergeAmount", "five"), Corvane::SaveLoadManager::SerializationError);
    // A nested record comes back as a tree of its members, which can be indexed by name in turn.
    EXPECT_EQ(g->GetMember("MyGameData")["CoinMoveDelay"].get<float>(), 0.95f);
}

// ================================================================ the store on disk

class SaveStoreTest : public GameTestBase {
protected:
    // Only creates the controller, and needs MakeRuntime() first. The load happens in its first
    // frame, so a test runs Frames(1) before it looks at GlobalVariables::GameData.
    SaveLoadController* MakeController() {
        return rt->Batch([] { return Object::Create("SaveLoadController")->AddComponent<SaveLoadController>(); });
    }
    std::string SaveFile() const { return DataFile("GameData.corv"); }
    /// The record in the save file as it is now (a save point in play may still be on its way).
    std::shared_ptr<GameData> ReadSave() {
        // Decodes without the migration pass, so a comparison sees what was written and not what a
        // load would add. After SaveGameData() in play, call WaitForSaves() first; the tests read
        // directly after a pause or a quit.
        return RecordCodec<GameData>::Decode(ReadBytes(SaveFile()));
    }
    // A record with content in its lists, its optional text and its counters, so that a save that
    // drops or mixes up a part compares unequal. Its level 17 and money 1234 cannot be mistaken
    // for the zeros of a fresh record.
    static std::shared_ptr<GameData> BigRecord() {
        auto g = FirstLaunchRecord();
        auto& m = *g->MyGameData;
        // The first two values run through 1..9 and 1..5, and the flag is set for one cell alone:
        // i = 3 gives {4, 4, true}, which the round-trip test looks up by index.
        for (int i = 0; i < 100; ++i) m.GridData.push_back({i % 9 + 1, i % 5 + 1, i == 3});
        for (int i = 0; i < 20; ++i) {
            TargetHolder h;
            h.Targets = {{i + 2, 3}, {i + 3, 4}, {i + 4, 5}};
            h.LevelCoinMinValue = i;
            h.LevelCoinMaxValue = i + 5;
            m.TargetHoldersData.push_back(h);
        }
        m.TargetCoinAmounts = {3, 2, 1};
        m.CurrentMoney = 1234;
        g->Settings->RemoteLevelOrder = "3/1/2/4";
        g->LevelNumber = 17;
        return g;
    }
    // Lists what an atomic write leaves behind when its temporary file is neither renamed nor
    // removed. The part after .tmp. varies, so the match is on the middle of the name.
    std::vector<std::string> TempFiles() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dataDir))
            if (e.path().filename().string().find(".tmp.") != std::string::npos) out.push_back(e.path());
        return out;
    }
};

TEST_F(SaveStoreTest, RecordSurvivesTheFileExactly) {
    MakeRuntime();
    Corvane::SaveLoadManager::DataManagerFacade store;
    auto g = BigRecord();
    store.Save(*g, "GameData");
    auto back = store.Load<GameData>("GameData");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ToJson(), g->ToJson());
    EXPECT_EQ(back->MyGameData->GridData[3], (GridData{4, 4, true}));
    EXPECT_EQ(*back->Settings->RemoteLevelOrder, "3/1/2/4");
    // A missing file is an exception and not a null record, which lets the controller tell a first
    // launch from a damaged save.
    EXPECT_THROW(store.Load<GameData>("NeverSaved"), Corvane::SaveLoadManager::FileNotFoundError);
}

TEST_F(SaveStoreTest, ShorterSaveReplacesTheWholeFileAndLeavesNoTempFiles) {
    MakeRuntime();
    Corvane::SaveLoadManager::DataManagerFacade store;
    store.Save(*BigRecord(), "GameData");
    auto small = FirstLaunchRecord();
    small->LevelNumber = 2;
    store.Save(*small, "GameData");
    // The size must match exactly. If the shorter record were written over the longer one in
    // place, the old record's last bytes would stay behind it as a tail.
    EXPECT_EQ(fs::file_size(SaveFile()), RecordCodec<GameData>::Encode(*small).size());
    EXPECT_EQ(store.Load<GameData>("GameData")->ToJson(), small->ToJson());
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SaveStoreTest, FirstLaunchLogsOnceAndWritesAFreshRecord) {
    MakeRuntime();
    auto* c = MakeController();
    Frames(1);
    EXPECT_EQ(LoadErrors(), 1);
    // rfind with position 0 matches at the start of the line only, so this is a prefix test, and
    // it requires the error to be the first line logged.
    EXPECT_EQ(engine::Debug::Lines().front().rfind("Game Data Loading Error = FileNotFoundError", 0), 0u);
    ASSERT_TRUE(GlobalVariables::GameData);
    // Both pointers must refer to the same record: play changes the global one, and a second copy
    // in the controller would go stale.
    EXPECT_EQ(GlobalVariables::GameData, c->_gameData);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 0);
    EXPECT_FALSE(fs::exists(DataFile("GameData.corv.bad")));  // nothing to keep
    EXPECT_EQ(ReadSave()->ToJson(), GlobalVariables::GameData->ToJson());
    // The next start reads it without complaint.
    engine::Debug::ClearLines();
    // A new runtime over the same data folder stands for the next start of the game; the file
    // written above is what it finds.
    MakeRuntime();
    MakeController();
    Frames(1);
    EXPECT_EQ(LoadErrors(), 0);
}

// Each input here must fail to decode as a whole, in contrast to files that decode with some
// members lost. The expected path is the same for all: one error, the original bytes moved to the
// .bad copy, a fresh record in memory and the same record on disk.
TEST_F(SaveStoreTest, UnreadableSavesAreKeptAsideAndReplacedByAFreshRecord) {
    auto valid = RecordCodec<GameData>::Encode(*BigRecord());
    // Builds head n times followed by tail once. With a one-entry container header as head, this
    // nests n levels deep around the tail.
    auto repeat = [](std::vector<std::uint8_t> head, size_t n, std::vector<std::uint8_t> tail) {
        std::vector<std::uint8_t> out;
        for (size_t i = 0; i < n; ++i) out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    auto bitFlipped = valid;
    // The top three bits of a CBOR header hold the type and the low five the length. 101 is a map
    // and 100 an array, so flipping 0x20 changes the root's type and leaves its count alone.
    ASSERT_EQ(bitFlipped[0] & 0xE0, 0xA0);  // a map header…
    bitFlipped[0] ^= 0x20;                  // …becomes an array header
    SaveJson wrongType = FirstLaunchRecord()->ToJson();
    wrongType["Settings"] = "loud";
    Corvane::SaveLoadManager::GameData sample;
    sample.CurrentLevel = 1;
    const std::string text = "hello, this is not a save\n";
    // Caps: one byte of an empty map would become a whole target set in memory.
    auto setsOf = [](std::vector<std::uint8_t> list) {
        // Wraps the list as {MyGameData: {TargetHoldersData: list}}. 0xA1 opens a map of one pair,
        // and 0x60 plus the length opens a short text: 10 letters give 0x6A, 17 give 0x71. That
        // form ends at 23 bytes, so longer names would need another header.
        const std::string m = "MyGameData", t = "TargetHoldersData";
        std::vector<std::uint8_t> out = {0xA1, static_cast<std::uint8_t>(0x60 + m.size())};
        out.insert(out.end(), m.begin(), m.end());
        out.push_back(0xA1);
        out.push_back(static_cast<std::uint8_t>(0x60 + t.size()));
        out.insert(out.end(), t.begin(), t.end());
        out.insert(out.end(), list.begin(), list.end());
        return out;
    };
    SaveJson longText = FirstLaunchRecord()->ToJson();
    // One byte over the limit, so this fails on the text cap while the rest of the tree is a valid
    // record.
    longText["Settings"]["RemoteLevelOrder"] = std::string(save_codec::kMaxTextBytes + 1, '1');

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The huge lengths claim far more than the bytes that follow, so the reader must not reserve
    // memory on a header's word. The two target set cases reach the cap differently: 0x9F declares
    // no length and entries have to be counted as they come, while 0x99 0x27 0x11 declares 0x2711
    // = 10,001 in advance.
    const std::vector<Case> cases = {
        {"empty", {}},
        {"truncated", std::vector<std::uint8_t>(valid.begin(), valid.begin() + valid.size() / 2)},
        {"bit-flipped", bitFlipped},
        {"text", std::vector<std::uint8_t>(text.begin(), text.end())},
        {"sample record", RecordCodec<Corvane::SaveLoadManager::GameData>::Encode(sample)},
        {"absent root", {0xF6}},
        {"number root", {0x18, 0x2A}},
        {"nested 16384 deep", repeat({0x81}, 16384, {0x00})},
        {"nested maps 16384 deep", repeat({0xA1, 0x61, 'k'}, 16384, {0x00})},
        {"huge array length", {0x9B, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00}},
        {"huge map length", {0xBB, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"huge string length", {0xA1, 0x7B, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}},
        {"many small lengths", repeat({0x82}, 40, {})},
        {"byte string", {0xA1, 0x68, 'S', 'e', 't', 't', 'i', 'n', 'g', 's', 0x42, 1, 2}},
        {"tagged value", {0xC1, 0x1A, 0, 0, 0, 1}},
        {"member of the wrong type", save_codec::EncodeTree(wrongType)},
        {"2 MB of empty target sets", setsOf(repeat({0x9F}, 1, repeat({0xA0}, 2'000'000, {0xFF})))},
        {"10,001 target sets", setsOf(repeat({0x99, 0x27, 0x11}, 1, repeat({0xA0}, 10'001, {})))},
        {"a text over 1 MiB", save_codec::EncodeTree(longText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Debug::ClearLines();
        // Without this the previous round's copy would still be there, and a round that kept
        // nothing could be judged by an older file. In the first round there is nothing to remove,
        // which is no error.
        fs::remove(DataFile("GameData.corv.bad"));
        WriteBytes(SaveFile(), c.bytes);
        MakeRuntime();
        MakeController();
        Frames(1);
        EXPECT_EQ(LoadErrors(), 1);
        ASSERT_TRUE(GlobalVariables::GameData);
        EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 0);
        // A non-zero default shows that the replacement went through the first-launch
        // constructors; a record of zeros would pass the level check alone.
        EXPECT_FLOAT_EQ(GlobalVariables::GameData->MyGameData->CoinMoveDelay, 0.95f);
        EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), c.bytes);
        EXPECT_EQ(ReadSave()->ToJson(), GlobalVariables::GameData->ToJson());
    }
}

TEST_F(SaveStoreTest, ErrorsNameTheMemberEvenAfterALongIndefiniteText) {
    // An unknown member whose name is an indefinite text, holding a map whose own
    // key is a longer indefinite text and whose second key is no text: the error is
    // reported while the outer name still labels the path.
    auto indefinite = [](const std::string& t) {
        // 0x7F opens a text of undeclared length, 0x78 and one byte give the size of its single
        // chunk, and 0xFF closes it. The size byte limits a chunk to 255 bytes, which the lengths
        // used here (26, 100 and 200) respect.
        std::vector<std::uint8_t> b = {0x7F, 0x78, static_cast<std::uint8_t>(t.size())};
        b.insert(b.end(), t.begin(), t.end());
        b.push_back(0xFF);
        return b;
    };
    // Both lengths exceed the 26 bytes of the outer name. If the error path merely pointed into a
    // buffer that the inner key reuses or makes grow, the message would show other text than the
    // outer name.
    for (size_t inner : {100, 200}) {
        SCOPED_TRACE(inner);
        std::vector<std::uint8_t> bytes = {0xA1};
        for (auto b : indefinite("UnknownMemberName_ABCDEFGH")) bytes.push_back(b);
        bytes.push_back(0xA2);
        for (auto b : indefinite(std::string(inner, 'K'))) bytes.push_back(b);
        // The 1 is the value of the long key. The 5 then stands where the second key belongs,
        // which is the integer the message complains about, and the 0 would be its value.
        bytes.insert(bytes.end(), {0x01, 0x05, 0x00});
        engine::Debug::ClearLines();
        WriteBytes(SaveFile(), bytes);
        MakeRuntime();
        MakeController();
        Frames(1);
        ASSERT_EQ(LoadErrors(), 1);
        EXPECT_NE(engine::Debug::Lines().front().find(
                      "member GameData.UnknownMemberName_ABCDEFGH holds an integer, expected a text"),
                  std::string::npos)
            << engine::Debug::Lines().front();
        EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), bytes);
        fs::remove(DataFile("GameData.corv.bad"));
    }
}

TEST_F(SaveStoreTest, AnHonestLongSaveStaysReadable) {
    // The caps sit far above what a long game writes: thousands of target sets and
    // a long remote order load back exactly.
    MakeRuntime();
    auto g = FirstLaunchRecord();
    // 5000 sets is half of the 10,000 entries above which a list is refused, and the 60,000
    // characters below stay well under the 1 MiB text limit.
    for (int i = 0; i < 5000; ++i) {
        TargetHolder h;
        for (int k = 0; k < 5; ++k) h.Targets.push_back({i + k, 10 + k});
        h.LevelCoinMinValue = i;
        h.LevelCoinMaxValue = i + 4;
        g->MyGameData->TargetHoldersData.push_back(h);
    }
    // One below the 1,000,000,000 limit of this member's rule. A larger amount would be written as
    // the limit, and the exact comparison at the end would fail.
    g->MyGameData->CurrentMoney = 999'999'999;
    g->Settings->RemoteLevelOrder = std::string(60'000, '7');
    Corvane::SaveLoadManager::DataManagerFacade store;
    store.Save(*g, "GameData");
    EXPECT_EQ(store.Load<GameData>("GameData")->ToJson(), g->ToJson());
}

TEST_F(SaveStoreTest, NoSingleBitFlipCrashesTheReader) {
    const auto valid = RecordCodec<GameData>::Encode(*BigRecord());
    int refused = 0;
    for (size_t i = 0; i < valid.size(); ++i) {
        auto bytes = valid;
        // Flips one bit per byte and moves through the bit positions: byte 0 loses bit 0, byte 7
        // bit 7, byte 8 bit 0 again. This reaches headers, names and values at one decode per byte
        // rather than eight.
        bytes[i] ^= static_cast<std::uint8_t>(1u << (i % 8));
        try {
            auto g = RecordCodec<GameData>::Decode(bytes);
            // A flip can leave a record that decodes but has altered names in its lists, so the
            // migration pass has to cope with it too. The null check is for a decode that yields
            // no record.
            if (g) g->CheckNewFields();
        } catch (const Corvane::SaveLoadManager::SaveLoadError&) {
            // Only the store's own error family counts as a refusal; another exception type
            // escapes the loop and fails the test. Flips inside a value may decode normally, so no
            // exact count is expected.
            ++refused;
        }
    }
    EXPECT_GT(refused, 0);
}

TEST_F(SaveStoreTest, LoadedRecordMissingANestedRecordGetsAFreshOne) {
    SaveJson s = FirstLaunchRecord()->ToJson();
    s["MyGameData"] = nullptr;  // its name is still in the list: the pass leaves it absent
    WriteBytes(SaveFile(), save_codec::EncodeTree(s));
    MakeRuntime();
    MakeController();
    Frames(1);
    // The absent part is mended after a successful load, so it gives the one warning checked below
    // and no loading error.
    EXPECT_EQ(LoadErrors(), 0);
    ASSERT_TRUE(GlobalVariables::GameData->MyGameData);
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->MinMergeAmount, 3);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save holds no MyGameData record"), 1);
}

TEST_F(SaveStoreTest, PausingAndQuittingSaveResumingDoesNot) {
    MakeRuntime();
    MakeController();
    Frames(1);
    // A reference into the live record, so the assignments below are what play would do; nothing
    // reaches the disk until a save point.
    auto& money = GlobalVariables::GameData->MyGameData->CurrentMoney;
    money = 11;
    rt->Pause(false);
    // Still the 0 that the start wrote. Resuming must not save, or the 11 would be here already.
    EXPECT_EQ(ReadSave()->MyGameData->CurrentMoney, 0);
    rt->Pause(true);
    EXPECT_EQ(ReadSave()->MyGameData->CurrentMoney, 11);
    money = 22;
    rt->Quit();
    EXPECT_EQ(ReadSave()->MyGameData->CurrentMoney, 22);
}

TEST_F(SaveStoreTest, FailedSaveIsLoggedAndTouchesNothing) {
    MakeRuntime();
    auto* c = MakeController();
    Frames(1);
    fs::remove(SaveFile());
    // The file has to go first, since a folder cannot be created below a file name. A file cannot
    // be renamed over a folder, and the entry inside keeps the folder from being empty and easily
    // replaced.
    fs::create_directories(SaveFile() + "/keep");  // the save's name is now a folder
    c->SaveGameData();
    SaveLoadController::WaitForSaves();
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Saving Error = SaveWriteError"), 1);
    EXPECT_TRUE(fs::is_directory(SaveFile() + "/keep"));
    // The write fails after its temporary file may exist, so the failing path has to remove that
    // file itself.
    EXPECT_TRUE(TempFiles().empty());
    // No record loaded: nothing is written.
    GlobalVariables::GameData.reset();
    // The name is free again, so the missing file below is due to the missing record and not to
    // the folder in the way.
    fs::remove_all(SaveFile());
    c->SaveGameData();
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(SaveStoreTest, QuickSavesInPlayEndWithTheLatestOnDisk) {
    // Level moves save in the middle of play and do not wait for the disk; a
    // newer record takes the turn of one still waiting.
    MakeRuntime();
    auto* c = MakeController();
    Frames(1);
    auto& money = GlobalVariables::GameData->MyGameData->CurrentMoney;
    // The loop variable is the live member itself, so each save point sees another amount. The
    // last one sees 40, and the loop leaves 41 behind. Each call must therefore take its own copy
    // of the record before returning.
    for (money = 1; money <= 40; ++money) c->SaveGameData();
    money = 99;  // changed after the last save point: not saved
    SaveLoadController::WaitForSaves();
    EXPECT_EQ(ReadSave()->MyGameData->CurrentMoney, 40);
    EXPECT_TRUE(TempFiles().empty());
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Saving Error"), 0);
    // The next start reads that record.
    MakeRuntime();
    auto* next = MakeController();
    Frames(1);
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->CurrentMoney, 40);
    // The writer's copies of the record are reused: one of another shape is
    // copied whole, and none shares a nested record with the live one.
    auto& sets = GlobalVariables::GameData->MyGameData->TargetHoldersData;
    // The sizes make the reused copy grow, shrink, grow again and then keep its shape, so
    // left-over entries as well as missing ones would be noticed.
    for (int n : {3, 1, 5, 5}) {
        sets.assign(static_cast<size_t>(n), TargetHolder{});
        sets.back().LevelCoinMinValue = n;
        sets.back().Targets.assign(static_cast<size_t>(n), TargetValues{n, n});
        next->SaveGameData();
        // Written while the save may still be under way. If the writer shared the list with the
        // live record, -1 could reach the file instead of n.
        sets.back().LevelCoinMinValue = -1;  // after the save point: not saved
        SaveLoadController::WaitForSaves();
        const auto stored = ReadSave()->MyGameData->TargetHoldersData;
        ASSERT_EQ(stored.size(), static_cast<size_t>(n));
        EXPECT_EQ(stored.back().LevelCoinMinValue, n);
        EXPECT_EQ(stored.back().Targets.size(), static_cast<size_t>(n));
    }
}

TEST_F(SaveStoreTest, WritesThatFailInPlayAreLoggedOnceAtALaterFrame) {
    MakeRuntime();
    auto* c = MakeController();
    Frames(1);
    fs::remove(SaveFile());
    fs::create_directories(SaveFile() + "/keep");  // every write fails while this is here
    // Frames until `line` is in the log (the writer's outcome reaches the frame
    // thread at the first frame after the write); false after ten seconds.
    auto framesUntil = [&](const std::string& line) {
        // The pause gives the writer real time to finish, and the frame after it lets the
        // controller pick up the outcome. Running frames alone could use up the tries before the
        // disk has answered.
        for (int i = 0; i < 2000; ++i) {
            if (engine::Debug::CountPrefix(line) > 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frames(1);
        }
        return false;
    };
    for (int money : {1, 2, 3}) {
        GlobalVariables::GameData->MyGameData->CurrentMoney = money;
        c->SaveGameData();
        Frames(1);
    }
    ASSERT_TRUE(framesUntil("Game Data Saving Error = SaveWriteError"));
    // Extra frames let the outcomes of later writes arrive as well, so the count below shows that
    // they add no line of their own to the streak.
    Frames(3);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Saving Error = "), 1);
    // At least one, not three: a newer record can replace one still waiting, so three save points
    // may lead to fewer writes.
    EXPECT_GE(SaveLoadController::_failedSaves, 1);
    EXPECT_TRUE(fs::is_directory(SaveFile() + "/keep"));
    // Space again: the next save point writes, and the streak's end is logged.
    fs::remove_all(SaveFile());
    c->SaveGameData();
    ASSERT_TRUE(framesUntil("Game Data saved again after "));
    EXPECT_EQ(SaveLoadController::_failedSaves, 0);
    // The amount was not changed since the last failed save, so the 3 comes from the record in
    // memory, which the failures left as it was.
    EXPECT_EQ(ReadSave()->MyGameData->CurrentMoney, 3);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(SaveStoreTest, ResetTakesTheCameraDefaultsSavesAndClearsThePreferences) {
    MakeRuntime();
    auto* c = MakeController();
    Frames(1);
    auto& s = *GlobalVariables::GameData->Settings;
    // Copied by value before the reset, so the comparison does not depend on what the reset does
    // with the record.
    const Vector3DataType authored = s.FreeCameraPositionOffsetDefault;
    // Here the current value moves away from its default, and below a default itself is changed.
    // The reset copies defaults as they stand now, so the first returns to the authored value and
    // the second becomes {7, 8, 9}.
    s.FreeCameraPositionOffset = {1, 2, 3};
    s.TargetCameraLookOffsetDefault = {7, 8, 9};  // as edited by a camera reset source
    auto* follow = Object::Create("camera")->AddComponent<CameraFollow>();
    follow->PositionOffset = {40, 40, 40};  // the scene: not used by a reset
    c->FreeCameraCameraFollow = follow;
    GlobalVariables::GameData->MyGameData->CurrentMoney = 500;
    engine::PlayerPrefs::SetInt("HammerCount", 4);
    c->ResetAllProgress();
    SaveLoadController::WaitForSaves();
    auto saved = ReadSave();
    EXPECT_EQ(saved->Settings->FreeCameraPositionOffset, authored);
    EXPECT_EQ(saved->Settings->TargetCameraLookOffset, Vector3DataType(7, 8, 9));
    EXPECT_EQ(saved->MyGameData->CurrentMoney, 0);
    // After a reset the global pointer and the controller must still share one record, otherwise
    // later progress would go into one and saves would come from the other.
    EXPECT_EQ(GlobalVariables::GameData, c->_gameData);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("HammerCount"));
}

TEST_F(SaveStoreTest, ASecondControllerRemovesItself) {
    MakeRuntime();
    auto* first = MakeController();
    auto* second = MakeController();
    // No frame has run yet, so the first controller claims Instance while it is being created and
    // the second finds it taken at that moment.
    EXPECT_EQ(SaveLoadController::Instance, first);
    EXPECT_FALSE(second->gameObject()->activeSelf());
    EXPECT_TRUE(second->gameObject()->IsDestroyed());
}

TEST_F(SaveStoreTest, StoreDebugComponentRoundTripsItsSample) {
    MakeRuntime();
    auto* t = Object::Create("t")->AddComponent<Corvane::SaveLoadManager::TestLogic>();
    Frames(1);
    // The press starts the component's save and load of its sample in the next frame, and TestText
    // then shows the values that came back.
    rt->input().FeedPointerDown({10, 10});
    Frames(1);
    EXPECT_EQ(t->TestText, "1 === Katana25 --- 100 --- Katana25");
    // The game refuses that file as a record of another type, and keeps it.
    engine::Debug::ClearLines();
    // The sample was stored under the same GameData name that the game uses, so this controller
    // finds a well-formed file holding a different record type.
    MakeController();
    Frames(1);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Loading Error = InvalidCastError"), 1);
    EXPECT_TRUE(fs::exists(DataFile("GameData.corv.bad")));
}

// ================================================================ export and import

class SaveTransferTest : public SaveStoreTest {};

TEST_F(SaveTransferTest, ExportShowsTheStoredRecordAndFailsWithoutOne) {
    // Export works on a folder path and needs no runtime, so it can be called before the game has
    // ever started here.
    auto none = save_transfer::ExportSave(dataDir);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.message.find("no save file"), std::string::npos);
    MakeRuntime();
    MakeController();
    Frames(1);
    auto r = save_transfer::ExportSave(dataDir);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // The member is a float, and printing its exact value would give 0.949999988. The export
    // writes the shortest decimal that reads back to the same float.
    EXPECT_NE(r.output.find("\"CoinMoveDelay\": 0.95,"), std::string::npos);
    auto j = nlohmann::json::parse(r.output);
    EXPECT_EQ(j["LevelNumber"], 0);
    EXPECT_EQ(j["MyGameData"]["StartGameMoney"], 50);
    // An absent text is exported as null, which keeps it distinct from an empty one.
    EXPECT_TRUE(j["Settings"]["RemoteLevelOrder"].is_null());
}

TEST_F(SaveTransferTest, ImportRefusesWhatTheGameCouldNotReadAndWritesNothing) {
    std::string deep;
    // Builds 100 objects inside each other around the number 1. This is valid JSON, so the refusal
    // has to come from the import's own checks.
    for (int i = 0; i < 100; ++i) deep += "{\"a\":";
    deep += "1";
    for (int i = 0; i < 100; ++i) deep += "}";
    // In order: cut-off JSON, two roots that are no object, a record member of the wrong type, and
    // an object without a known member. The last would otherwise import as an empty save.
    for (const char* bad : {"{\"LevelNumber\": 3", "[1, 2]", "42", "{\"Settings\": 5}", "{\"Foo\": 1}"}) {
        auto r = save_transfer::ImportSave(bad, dataDir);
        // Code 2 marks input that was refused, while an export without a save file returns 1.
        EXPECT_EQ(r.exitCode, 2) << bad;
        EXPECT_FALSE(r.message.empty());
    }
    EXPECT_EQ(save_transfer::ImportSave(deep, dataDir).exitCode, 2);
    EXPECT_FALSE(fs::exists(SaveFile()));
}

TEST_F(SaveTransferTest, ImportedOldSaveGainsItsNewMemberAfterOneRun) {
    SaveJson old = Without(BigRecord()->ToJson(), "MyGameData", "CoinMoveDelay");
    auto r = save_transfer::ImportSave(old.dump(), dataDir);
    ASSERT_EQ(r.exitCode, 0) << r.message;
    // Import stores the tree without migrating it. The new member appears only once the game has
    // loaded the file and saved it again.
    EXPECT_FALSE(nlohmann::json::parse(save_transfer::ExportSave(dataDir).output)["MyGameData"].contains("CoinMoveDelay"));
    MakeRuntime();
    MakeController();
    Frames(1);
    // The load migrates the record in memory, and quitting is the save point that puts it on disk
    // for the export below.
    rt->Quit();
    auto j = nlohmann::json::parse(save_transfer::ExportSave(dataDir).output);
    // This exact comparison holds because the export prints the float in its short form, which
    // parses to the double 0.95.
    EXPECT_EQ(j["MyGameData"]["CoinMoveDelay"], 0.95);
    EXPECT_EQ(j["MyGameData"]["CurrentMoney"], 1234);
    EXPECT_EQ(LoadErrors(), 0);
}

// ================================================================ storage layer

class StorageTest : public GameTestBase {};

TEST_F(StorageTest, PreferencesPersistAndACorruptStoreStartsEmpty) {
    MakeRuntime();
    engine::PlayerPrefs::SetInt("Toggle", 1);
    const std::string other = Scratch("other").string();
    const std::string otherPrefs = other + "/PlayerPrefs.json";
    WriteBytes(otherPrefs, {'{', 'x'});
    {
        engine::RuntimeOptions o;
        o.dataDir = other;
        // While this second runtime lives, the static PlayerPrefs calls work on its folder. When
        // the block ends they return to the first runtime's values, so the scope is part of the
        // test.
        engine::Runtime second(o);
        EXPECT_FALSE(engine::PlayerPrefs::HasKey("Toggle"));
        EXPECT_EQ(engine::Debug::CountPrefix("PlayerPrefs: " + otherPrefs), 1);
        engine::PlayerPrefs::SetInt("FakeLevel", 3);
        // Read while the runtime is still alive: a set value reaches the disk at once, and the
        // broken file is replaced by valid JSON.
        EXPECT_EQ(nlohmann::json::parse(ReadBytes(otherPrefs))["FakeLevel"], 3);
    }
    // Back in the first folder: its value was on disk all along.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Toggle"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Missing", -4), -4);
    Corvane::SaveLoadManager::PlayerPrefManager progress;
    // Without a stored level this returns 1 and also stores it, which the next check reads under
    // the key CurrentLevel. Loading is therefore not free of side effects.
    EXPECT_EQ(progress.LoadLevelProgress(), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentLevel"), 1);
    progress.SaveLevelProgress(7);
    EXPECT_EQ(progress.LoadLevelProgress(), 7);
    engine::PlayerPrefs::DeleteAll();
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("CurrentLevel"));
}

TEST_F(StorageTest, LogLinesReachTheDataFolderAndTheDataPathFollowsTheRuntime) {
    MakeRuntime();
    engine::Debug::Log("a line for the file");
    EXPECT_EQ(std::string(engine::Application::persistentDataPath()), dataDir);
    // The log is read while the runtime is still running, so a line must be written out when it is
    // logged and not held back until exit.
    auto bytes = ReadBytes(DataFile("coinstack.log"));
    EXPECT_NE(std::string(bytes.begin(), bytes.end()).find("a line for the file\n"), std::string::npos);
    std::string err;
    // The parent folders do not exist and the write does not create them. It reports this by
    // returning false and filling err instead of throwing.
    EXPECT_FALSE(engine::Storage::WriteFileAtomic(DataFile("missing/sub/file"), {1}, &err));
    EXPECT_NE(err.find("cannot create"), std::string::npos);
}

TEST_F(StorageTest, HapticsFollowTheVibrationSetting) {
    MakeRuntime();
    auto* v = Object::Create("v")->AddComponent<VibrationController>();
    v->Haptic(HapticTypes::Success);  // no record loaded: dropped
    GlobalVariables::GameData = FirstLaunchRecord();
    v->Haptic(HapticTypes::SoftImpact);
    GlobalVariables::GameData->Settings->Vibration = false;
    v->Haptic(HapticTypes::SoftImpact);
    // Of the three calls only the second plays: the first has no settings to consult, and the
    // third finds the switch off.
    EXPECT_EQ(VibrationController::PlayedCount(HapticTypes::SoftImpact), 1);
    EXPECT_EQ(VibrationController::PlayedCount(HapticTypes::Success), 0);
}
