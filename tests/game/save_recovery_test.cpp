// What the save controller keeps when the save on disk is not what it should
// be: damaged but readable files (real ones, found by bit-flipping a player's
// save), the kept copies, temp files of killed saves, the migration's own name
// lists, and saves that fail while the game goes on.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "engine/storage/storage.h"
#include "game_fixture.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/SaveCodec.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SaveRecovery.h"

namespace fs = std::filesystem;

namespace {

std::string Fixture(const std::string& name) {
    return std::string(COINSTACK_SOURCE_ASSETS) + "/../tests/game/fixtures/saves/" + name;
}

bool Logged(const std::string& part) {
    for (const std::string& l : engine::Debug::Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

class SaveRecoveryTest : public GameTestBase {
protected:
    std::string SaveFile() const { return DataFile("GameData.corv"); }
    /// A new runtime with a controller that loads in its first frame.
    SaveLoadController* Start() {
        MakeRuntime();
        auto* c = rt->Batch([] { return engine::Object::Create("SaveLoadController")->AddComponent<SaveLoadController>(); });
        Frames(1);
        return c;
    }
    SaveJson SavedTree() {
        SaveLoadController::WaitForSaves();
        return save_codec::DecodeTree(ReadBytes(SaveFile()));
    }
};

}  // namespace

TEST_F(SaveRecoveryTest, ADamagedButReadableSaveIsKeptAndWhatItLostIsNamed) {
    struct Case {
        const char* file;
        std::vector<std::string> named;  // in the log line
        bool tutorialDone;               // what the game plays with
    };
    const std::vector<Case> cases = {
        // One flipped bit in the key "MyGameData": money 4, tutorial done, target 2 unread.
        {"key_bitflip_MyGameData.corv", {"GameData.MyGameData (missing from the file)", "GameData.myGameData"}, false},
        // Damaged entries in MyGameData's PreviousFieldNames: those members are refilled.
        {"prevnames_bitflip.corv", {"GameData.MyGameData.CurrentMoney", "GameData.MyGameData.DoneTutorial"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        engine::Debug::ClearLines();
        for (const auto& e : fs::directory_iterator(dataDir)) fs::remove_all(e.path());
        const auto original = ReadBytes(Fixture(c.file));
        ASSERT_FALSE(original.empty());
        WriteBytes(SaveFile(), original);
        Start();
        ASSERT_TRUE(GlobalVariables::GameData && GlobalVariables::GameData->MyGameData);
        EXPECT_EQ(GlobalVariables::GameData->MyGameData->DoneTutorial, c.tutorialDone);
        EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), original);
        EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save is damaged; "), 1);
        for (const std::string& n : c.named) EXPECT_TRUE(Logged(n)) << n;
        EXPECT_TRUE(Logged("replaced by defaults"));
        // The next save replaces the file; the copy stays as it was.
        rt->Quit();
        EXPECT_NE(ReadBytes(SaveFile()), original);
        EXPECT_EQ(ReadBytes(DataFile("GameData.corv.bad")), original);
    }
}

TEST_F(SaveRecoveryTest, SoundSavesKeepNoCopy) {
    // A save of an older build (no CoinMoveDelay, nor its name) gains the member
    // without counting as damage; so does a save holding a member this build retired.
    SaveJson old = FirstLaunchRecord()->ToJson();
    old["MyGameData"]["CurrentMoney"] = 31;
    old["MyGameData"].erase("CoinMoveDelay");
    auto& names = old["MyGameData"]["PreviousFieldNames"];
    names.erase(std::find(names.begin(), names.end(), "CoinMoveDelay"));
    old["MyGameData"]["RetiredCounter"] = 5;
    names.push_back("RetiredCounter");
    WriteBytes(SaveFile(), save_codec::EncodeTree(old));
    Start();
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->CurrentMoney, 31);
    EXPECT_FLOAT_EQ(GlobalVariables::GameData->MyGameData->CoinMoveDelay, 0.95f);
    EXPECT_FALSE(fs::exists(DataFile("GameData.corv.bad")));
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save is damaged"), 0);
    // And the game's own save reads back without a word.
    rt->Quit();
    engine::Debug::ClearLines();
    Start();
    EXPECT_EQ(LoadErrors(), 0);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data: the save is damaged"), 0);
}

TEST_F(SaveRecoveryTest, TheLastThreeDamagedSavesAreKeptOldestDropped) {
    // Four unreadable saves in a row, each different.
    for (std::uint8_t n = 1; n <= 4; ++n) {
        WriteBytes(SaveFile(), {'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e', n});
        Start();
        EXPECT_EQ(LoadErrors(), static_cast<int>(n));
    }
    auto copy = [&](const char* name) { return ReadBytes(DataFile(name)); };
    // The number each kept copy ends with (-1: no such copy).
    auto last = [&](const char* name) { auto b = copy(name); return b.empty() ? -1 : static_cast<int>(b.back()); };
    EXPECT_EQ(last("GameData.corv.bad"), 4);
    EXPECT_EQ(last("GameData.corv.bad.1"), 3);
    EXPECT_EQ(last("GameData.corv.bad.2"), 2);
    EXPECT_FALSE(fs::exists(DataFile("GameData.corv.bad.3")));
    // A damaged readable save joins the same line of copies.
    WriteBytes(SaveFile(), ReadBytes(Fixture("prevnames_bitflip.corv")));
    Start();
    EXPECT_EQ(copy("GameData.corv.bad"), ReadBytes(Fixture("prevnames_bitflip.corv")));
    EXPECT_EQ(last("GameData.corv.bad.1"), 4);
    EXPECT_EQ(last("GameData.corv.bad.2"), 3);
}

TEST_F(SaveRecoveryTest, StartUpRemovesTempFilesOfKilledSavesOnly) {
    Start();
    rt->Quit();
    const auto save = ReadBytes(SaveFile());
    // 999999999 is past any pid limit: that process has ended. The parent runs.
    const std::string dead = "GameData.corv.tmp.999999999.0";
    const std::string live = "GameData.corv.tmp." + std::to_string(::getppid()) + ".4";
    const std::vector<std::string> others = {"PlayerPrefs.json.tmp.999999999.0", "GameData.corv.tmp.notes",
                                             "GameData.corv.bad"};
    for (const std::string& name : std::vector<std::string>{dead, live})
        WriteBytes(DataFile(name), {1, 2, 3});
    for (const std::string& name : others) WriteBytes(DataFile(name), {4});
    engine::Debug::ClearLines();
    Start();
    EXPECT_FALSE(fs::exists(DataFile(dead)));
    EXPECT_TRUE(fs::exists(DataFile(live)));
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(DataFile(name))) << name;
    EXPECT_EQ(ReadBytes(SaveFile()), save);
    EXPECT_EQ(LoadErrors(), 0);
    EXPECT_TRUE(Logged("removed 1 temp file(s) left by an interrupted save: " + dead));
}

TEST_F(SaveRecoveryTest, NameListsWithoutTheBookkeepingMembersKeepTheMigrationOn) {
    // Written by a build that recorded only its own members' names.
    SaveJson s = FirstLaunchRecord()->ToJson();
    for (SaveJson* r : {&s, &s["Settings"], &s["Player"], &s["MyGameData"]}) {
        SaveJson kept = SaveJson::array();
        for (const auto& n : (*r)["PreviousFieldNames"])
            if (n != "CurrentFieldNames" && n != "PreviousFieldNames" && n != "CurrentFieldTypes") kept.push_back(n);
        (*r)["PreviousFieldNames"] = kept;
    }
    s["LevelNumber"] = 9;
    WriteBytes(SaveFile(), save_codec::EncodeTree(s));
    Start();
    rt->Quit();
    const SaveJson saved = SavedTree();
    for (const SaveJson* r : {&saved, &saved["Settings"], &saved["Player"], &saved["MyGameData"]}) {
        EXPECT_EQ((*r)["PreviousFieldNames"], (*r)["CurrentFieldNames"]);
        EXPECT_FALSE((*r)["PreviousFieldNames"].empty());
    }
    EXPECT_EQ(saved["LevelNumber"], 9);
    EXPECT_FALSE(fs::exists(DataFile("GameData.corv.bad")));
    // The next generation still migrates: a member dropped from the file (and its
    // name) comes back with its default.
    SaveJson next = saved;
    for (const char* record : {"Settings", "MyGameData"}) {
        const char* member = std::string(record) == "Settings" ? "CameraMoveMax" : "MinMergeAmount";
        next[record].erase(member);
        auto& names = next[record]["PreviousFieldNames"];
        auto at = std::find(names.begin(), names.end(), member);
        ASSERT_NE(at, names.end()) << record << " records no names";
        names.erase(at);
    }
    WriteBytes(SaveFile(), save_codec::EncodeTree(next));
    Start();
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->MinMergeAmount, 3);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 9);
}

TEST_F(SaveRecoveryTest, FailedSavesKeepTheProgressInMemoryAndAreRetried) {
    auto* c = Start();
    GlobalVariables::GameData->MyGameData->CurrentMoney = 10;
    c->SaveGameData();
    SaveLoadController::WaitForSaves();
    engine::Debug::ClearLines();
    // The save's name becomes a folder: every write fails until it goes.
    fs::remove(SaveFile());
    fs::create_directories(SaveFile() + "/keep");
    for (int money : {20, 30, 40}) {
        GlobalVariables::GameData->MyGameData->CurrentMoney = money;
        rt->Pause(true);
    }
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Saving Error = SaveWriteError"), 1);
    // The game scene reloads (a typed level, a reset): the record in memory stays,
    // it is not replaced by an older file or a fresh record.
    auto live = GlobalVariables::GameData;
    Start();
    SaveLoadController::WaitForSaves();  // the start's retry has failed too
    EXPECT_EQ(GlobalVariables::GameData, live);
    EXPECT_EQ(GlobalVariables::GameData->MyGameData->CurrentMoney, 40);
    EXPECT_EQ(LoadErrors(), 0);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Saving Error = "), 1);
    // Space again: the next save point writes everything.
    fs::remove_all(SaveFile());
    GlobalVariables::GameData->MyGameData->CurrentMoney = 50;
    rt->Quit();
    EXPECT_EQ(SavedTree()["MyGameData"]["CurrentMoney"], 50);
    EXPECT_TRUE(Logged("Game Data saved again after 4 failed save(s)"));
    // A later failure starts a new streak with its own line.
    fs::remove(SaveFile());
    fs::create_directories(SaveFile() + "/keep");
    rt->Pause(true);
    EXPECT_EQ(engine::Debug::CountPrefix("Game Data Saving Error = "), 2);
}

TEST_F(SaveRecoveryTest, ComparingTheBytesNamesWhatComparingTheTreesNames) {
    // The load's check works on the encoded values and opens only what differs;
    // on every kind of file it must name exactly what the whole-tree comparison names.
    auto g = FirstLaunchRecord();
    for (int i = 0; i < 50; ++i) g->MyGameData->TargetHoldersData.push_back({{{i + 2, 3}, {i + 3, 4}}, i, i + 5});
    g->MyGameData->CurrentMoney = 77;
    const std::vector<std::uint8_t> own = RecordCodec<GameData>::Encode(*g);
    auto withTail = own;
    withTail.insert(withTail.end(), {0x01, 0xFF, 0x61});
    SaveJson older = g->ToJson();  // an older build: no CoinMoveDelay, a member since retired
    older["MyGameData"].erase("CoinMoveDelay");
    auto& names = older["MyGameData"]["PreviousFieldNames"];
    names.erase(std::find(names.begin(), names.end(), "CoinMoveDelay"));
    older["MyGameData"]["RetiredCounter"] = 5;
    names.push_back("RetiredCounter");
    SaveJson damaged = g->ToJson();  // a damaged name deep in a list, one at the top
    SaveJson& target = damaged["MyGameData"]["TargetHoldersData"][7]["Targets"][1];
    target["CoinValuf"] = target["CoinValue"];
    target.erase("CoinValue");
    damaged["LevelNumbes"] = damaged["LevelNumber"];
    damaged.erase("LevelNumber");
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool loses;
    } cases[] = {
        {"the game's own save", own, false},
        {"with an older writer's tail", withTail, false},
        {"imported (floats as exported)", save_codec::EncodeTree(save_codec::ShortestFloats(g->ToJson())), false},
        {"of an older build", save_codec::EncodeTree(older), false},
        {"with damaged names", save_codec::EncodeTree(damaged), true},
        {"a real damaged key", ReadBytes(Fixture("key_bitflip_MyGameData.corv")), true},
        {"real damaged name lists", ReadBytes(Fixture("prevnames_bitflip.corv")), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto loaded = RecordCodec<GameData>::Decode(c.bytes);
        ASSERT_TRUE(loaded);
        loaded->CheckNewFields();
        const auto byTrees = save_recovery::ReplacedParts(save_codec::DecodeTree(c.bytes), loaded->ToJson());
        EXPECT_EQ(save_recovery::ReplacedParts(c.bytes, *loaded), byTrees);
        EXPECT_EQ(byTrees.empty(), !c.loses) << save_recovery::Describe(byTrees);
    }
}
