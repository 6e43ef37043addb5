// Level management: number → index, the level moves, and bad level data.
#include <climits>
#include <functional>
#include <fstream>

#include "game_fixture.h"
#include "engine/resources/resources.h"
#include "levels/LevelManager.h"
#include "persistence/RecordRules.h"
#include "persistence/SaveLoadController.h"
#include "engine/storage/storage.h"
#include "levels/LevelResource.h"
#include "scenes/BoardScene.h"

namespace {

// Checks how a level number becomes a loaded board, from the index arithmetic up to the shipped
// level data. LevelTest writes a few small level files into a scratch root, and Start then creates
// a LevelManager over a chosen order and saved number. The tests move it with NextLevel,
// RetryLevel or LoadLevelManually and compare its number, its index, the loaded path, the saved
// record and the count of scene resets. Frames must run after a move before the board and the
// level instances are looked at. The last tests need no manager and run the validator on edited
// and authored data.
TEST(LevelIndex, LaterLevelsCycleThroughTheTailOfTheOrder) {
    // n is the length of the order and r the index where the repeating tail starts. Up to level n
    // the index is level - 1; beyond it, r + (level - n - 1) mod (n - r). With n 10 and r 3, level
    // 18 gives 3 + 7 mod 7 = 3. An r of 7 in an order of 4 gives the same result as r = 0: level 6
    // lands on 1.
    struct Case {
        int n, r, level, index;
    } cases[] = {
        {4, 1, 1, 0}, {4, 1, 4, 3}, {4, 1, 5, 1}, {4, 1, 6, 2}, {4, 1, 7, 3}, {4, 1, 8, 1},
        {10, 3, 1, 0}, {10, 3, 10, 9}, {10, 3, 11, 3}, {10, 3, 17, 9}, {10, 3, 18, 3},
        {4, 0, 5, 0}, {4, 0, 9, 0}, {4, 0, 6, 1},   // r = 0: the whole order repeats
        {4, 3, 9, 3}, {1, 0, 100, 0},               // one-entry tails
        {4, 7, 6, 1}, {4, 1, 0, 0}, {4, 1, -3, 0}, {0, 0, 5, 0},  // bad data stays inside the order
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::LevelIndexFor(c.level, c.n, c.r), c.index)
            << "n " << c.n << " r " << c.r << " level " << c.level;
}

/// Level resources in a temporary root: 1 good (2 × 2), 2 malformed JSON, 3 a board
/// too large for cell names, 4 good (1 × 3); the order names a missing "9" too.
class LevelTest : public BoardTest {
protected:
    // Null until Start has run.
    LevelManager* levels = nullptr;
    // Counts the OnResetScene events heard by the listener that Start adds.
    int resets = 0;

    // The stream is a temporary, so the file is flushed and closed before the next statement runs.
    static void Write(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }
    // Returns level JSON with one coin in each cell and values cycling through 1, 2, 3; a 2 × 2
    // board gets 1, 2, 3, 1. The list has exactly rows × cols entries, so the size of the board is
    // the only thing that varies between the files.
    static std::string Board(int rows, int cols) {
        std::string cells;
        for (int i = 0; i < rows * cols; ++i)
            cells += std::string(i ? "," : "") + "{\"Value\":" + std::to_string(1 + i % 3) + ",\"Amount\":1}";
        return "{\"Ysize\":" + std::to_string(rows) + ",\"Xsize\":" + std::to_string(cols) +
               ",\"Yoffset\":1.1,\"Xoffset\":1.1,\"_defaultGridData\":[" + cells + "]}";
    }

    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path root = Scratch("assets");
        fs::create_directories(root / "Levels");
        // This root replaces the source assets for the whole runtime, so the coin palette has to
        // be copied in.
        fs::copy(fs::path(COINSTACK_SOURCE_ASSETS) / "CoinMaterials", root / "CoinMaterials");
        Write(root / "Levels" / "Level-1.json", Board(2, 2));
        // Cut off after the comma, so the parser fails before any field can be checked.
        Write(root / "Levels" / "Level-2.json", "{\"Ysize\": 3, ");
        Write(root / "Levels" / "Level-3.json", Board(11, 2));
        Write(root / "Levels" / "Level-4.json", Board(1, 3));
        // Must be set before BoardTest::SetUp, which creates the runtime on this path.
        assetsDir = root.string();
        BoardTest::SetUp();
    }

    void Start(int savedLevel, std::vector<std::string> order = {"1", "2", "3", "4", "9"}) {
        // Written to the record before the manager exists, because the manager takes its first
        // level from there.
        GlobalVariables::GameData->LevelNumber = savedLevel;
        rt->Batch([&] {
            engine::Object* env = engine::Object::Create("Environment");
            levels = engine::Object::Create("LevelManager")->AddComponent<LevelManager>();
            levels->EnvironmentPosition = env->transform();
            levels->LevelTemplate = board::InstantiateLevel;
            levels->LevelResourcePaths = std::move(order);
            // An index, not a level number: with four entries the repeating tail is the last entry
            // alone.
            levels->RepeatStartingLevel = 3;
        });
        // Added after the batch, so resets are counted from this point on.
        levels->OnResetScene.AddListener([this] { ++resets; });
        Frames(3);
    }

    // Gives an empty string both when no level is loaded and when the loaded one has no
    // LevelResource.
    std::string LoadedPath() const {
        auto* res = levels->Level ? levels->Level->GetComponent<LevelResource>() : nullptr;
        return res ? res->Path : "";
    }
    // A level that was replaced but not destroyed would raise this above 1. Objects already marked
    // destroyed are left out.
    int LevelInstances() const {
        int n = 0;
        for (engine::Object* o : rt->objects())
            if (!o->IsDestroyed() && o->GetComponent<LevelResource>()) ++n;
        return n;
    }
};

TEST_F(LevelTest, FirstLaunchTakesLevelOneAndBuildsItsBoard) {
    // A saved number of 0 stands for no level yet and is raised to 1 in the manager and in the
    // record.
    Start(0);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 1);
    EXPECT_EQ(levels->_levelNumber, 1);
    EXPECT_EQ(LoadedPath(), "Levels/Level-1");
    EXPECT_EQ(levels->Level->transform()->parent(), levels->EnvironmentPosition);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->ColumnCount(), 2);
    EXPECT_EQ(resets, 0);  // the first load does not reset the scene
}

TEST_F(LevelTest, SavedLevelNumberPicksItsEntry) {
    Start(4);
    EXPECT_EQ(levels->_levelIndex, 3);
    EXPECT_EQ(LoadedPath(), "Levels/Level-4");
    // Only the 1 × 3 board of Level-4 has three columns, so this confirms the board as well as the
    // path.
    EXPECT_EQ(grid->ColumnCount(), 3);
}

TEST_F(LevelTest, BrokenOrMissingResourcesFallBackToTheFirstLevelWithALogLine) {
    // One case for each way to fail: malformed JSON, a board that is refused for its size, and an
    // entry whose file does not exist.
    struct Case {
        int level;
        const char* named;
    } cases[] = {{2, "Levels/Level-2"}, {3, "Levels/Level-3"}, {5, "Levels/Level-9"}};
    Start(1);
    for (const Case& c : cases) {
        // Cleared in each round, so the count of 1 below belongs to this load alone.
        engine::Debug::ClearLines();
        levels->LoadLevelManually(c.level);
        Frames(3);
        EXPECT_EQ(LoadedPath(), "Levels/Level-1") << c.named;
        EXPECT_EQ(engine::Debug::CountPrefix(std::string("LevelManager: the level resource \"") + c.named + "\""), 1)
            << c.named;
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(LevelInstances(), 1);
    }
}

TEST_F(LevelTest, NextLevelAtTheLimitStaysOnTheLastNumber) {
    // The last number is the save's limit, so the save never holds what its reader would mend.
    const int last = static_cast<int>(record_rules::Of("GameData", "LevelNumber").hi);
    Start(1);
    levels->LoadLevelManually(INT_MAX);  // a number typed in the settings panel
    EXPECT_EQ(engine::Debug::CountPrefix("LevelManager: level 2147483647 is beyond the last level 1000000000"), 1);
    // One more step from INT_MAX would overflow int, and one more from the limit would store a
    // number the save does not accept. Both the manager and the record must end exactly on the
    // limit.
    levels->NextLevel();
    Frames(3);
    EXPECT_EQ(levels->_levelNumber, last);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, last);
    EXPECT_EQ(LevelInstances(), 1);
}

TEST_F(LevelTest, EmptyOrderAndBadRepeatIndexAreMadeSafe) {
    // The empty list is replaced by the single entry "1". The repeat index 3 that Start sets then
    // lies outside the order, and level 7 must still resolve to that entry.
    Start(7, {});
    EXPECT_EQ(levels->LevelResourcePaths, std::vector<std::string>{"1"});
    EXPECT_EQ(LoadedPath(), "Levels/Level-1");
}

TEST_F(LevelTest, RetryAndNextReloadInPlaceAndResetTheSceneOnce) {
    Start(4, {"1", "4", "1", "4"});
    levels->RetryLevel();
    Frames(3);
    // One reset for each reload; the count goes to 2 after NextLevel below.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(LevelInstances(), 1);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 4);

    levels->NextLevel();  // level 5 → index 3 + (0 mod 1) = 3 → entry "4"
    Frames(3);
    EXPECT_EQ(resets, 2);
    EXPECT_EQ(levels->_levelNumber, 5);
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 5);
    EXPECT_EQ(levels->_levelIndex, 3);
    EXPECT_EQ(LevelInstances(), 1);
    EXPECT_EQ(grid->AllGridCells.size(), 3u);
}

TEST_F(LevelTest, NextSavesTheRecordAndRetrySavesNothing) {
    SaveLoadController* store = nullptr;
    rt->Batch([&] { store = engine::Object::Create("Save")->AddComponent<SaveLoadController>(); });
    Start(2, {"1", "4", "1", "4"});  // the store loads (a fresh record) before the level starts
    ASSERT_TRUE(GlobalVariables::GameData);
    // Waits for pending saves first, so the bytes are those of a finished write. A failed read
    // shows up as an empty vector.
    auto file = [] {
        SaveLoadController::WaitForSaves();
        std::vector<std::uint8_t> bytes;
        engine::Storage::ReadFile(SaveLoadController::SavePath(), bytes);
        return bytes;
    };
    const auto before = file();
    // With an empty baseline the comparisons below would prove nothing.
    ASSERT_FALSE(before.empty());

    // Changes only the record in memory, so the file can differ from the baseline only if
    // something saves it. RetryLevel must leave it byte for byte the same.
    GlobalVariables::GameData->MyGameData->CurrentMoney = 77;
    levels->RetryLevel();
    EXPECT_EQ(file(), before);

    levels->NextLevel();
    EXPECT_NE(file(), before);
    // Reads the record back from storage; file() above has already waited for the write to finish.
    auto saved = store->Facade.Load<GameData>(SaveLoadController::kFileName);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->LevelNumber, levels->_levelNumber);
    // The whole record is saved, so the money changed before the retry goes out together with the
    // new level number.
    EXPECT_EQ(saved->MyGameData->CurrentMoney, 77);
}

TEST_F(LevelTest, ManualLoadWrapsOverTheWholeOrderAndKeepsTheSavedNumber) {
    Start(1, {"1", "4", "1", "4", "1", "4", "1", "4", "1", "4"});
    // A manual load wraps over all ten entries: (12 - 1) mod 10 = 1, which is "4". The rule for
    // normal play would give 3 + (12 - 10 - 1) mod 7 = 4, which is "1", so the path tells the two
    // apart.
    levels->LoadLevelManually(12);
    Frames(3);
    EXPECT_EQ(levels->_levelIndex, 1);
    EXPECT_EQ(levels->_levelNumber, 12);
    EXPECT_EQ(LoadedPath(), "Levels/Level-4");
    // The manager moves to 12, but the player's saved progress stays at 1.
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, 1);
    EXPECT_EQ(resets, 1);
}

TEST_F(LevelTest, ReleaseBuildHidesTheDebugObjectsAndTheIndexLine) {
    // Cleared before Start, so the check for no index line also covers the first load.
    engine::Debug::ClearLines();
    Start(1);
    engine::Object* fps = engine::Object::Create("fps");
    levels->AdvancedFPSControllerGO = fps;
    levels->BuildType = LevelManager::BuildTypes::RELEASE;
    // ChangeBuildType applies the field to the debug objects, so it is called after each change of
    // BuildType.
    levels->ChangeBuildType();
    EXPECT_FALSE(fps->activeSelf());
    EXPECT_EQ(engine::Debug::CountPrefix("LevelIndex = "), 0);
    levels->BuildType = LevelManager::BuildTypes::DEVELOPMENT;
    levels->ChangeBuildType();
    EXPECT_TRUE(fps->activeSelf());
    levels->RetryLevel();
    // Level 1 has index 0, and the line appears once, for the retry made in the development build.
    EXPECT_EQ(engine::Debug::Count("LevelIndex = 0"), 1);
}

TEST(LevelResources, OversizedListsAndOutOfRangeNumbersAreRefused) {
    // The unedited data must pass first; each case then makes one edit, so a refusal can be put
    // down to that edit.
    const nlohmann::json good = LevelResource::FallbackData();
    std::string reason;
    ASSERT_TRUE(LevelResource::Validate(good, reason)) << reason;
    // Builds n well-formed targets, so that only their number can be refused.
    auto targets = [](size_t n) {
        nlohmann::json t = nlohmann::json::array();
        for (size_t i = 0; i < n; ++i) t.push_back({{"CoinValue", 2}, {"CoinAmount", 1}});
        return t;
    };
    // edit spoils a copy of the good data, and why is a piece of text the refusal must contain,
    // which shows it was refused for the intended reason.
    struct Case {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* why;
    } cases[] = {
        {"1,001 target sets",
         [&](nlohmann::json& d) { d["TargetHolders"] = nlohmann::json::array(); for (int i = 0; i < 1001; ++i) d["TargetHolders"].push_back({{"Targets", targets(1)}}); },
         "\"TargetHolders\" has 1001 entries"},
        {"101 targets in a set", [&](nlohmann::json& d) { d["TargetHolders"][0]["Targets"] = targets(101); },
         "target set 0 \"Targets\" has 101 entries"},
        {"a goal value near the int limit", [](nlohmann::json& d) { d["TargetHolders"][0]["Targets"][0]["CoinValue"] = 2147483647; },
         "\"CoinValue\" is 2147483647"},
        {"a coin range past the limit", [](nlohmann::json& d) { d["TargetHolders"][0]["LevelCoinMaxValue"] = 1e12; },
         "\"LevelCoinMaxValue\""},
        {"a cell value past the limit", [](nlohmann::json& d) { d["_defaultGridData"][0]["Value"] = -2000000000; },
         "\"_defaultGridData\" entry 0 \"Value\""},
        {"1,001 tutorial steps",
         [](nlohmann::json& d) { d["Tutorials"] = nlohmann::json::array(); for (int i = 0; i < 1001; ++i) d["Tutorials"].push_back(nlohmann::json::object()); },
         "\"Tutorials\" has 1001 entries"},
    };
    for (const Case& c : cases) {
        nlohmann::json d = good;
        c.edit(d);
        // Cleared so that the text of the previous case cannot satisfy the search below.
        reason.clear();
        EXPECT_FALSE(LevelResource::Validate(d, reason)) << c.name;
        EXPECT_NE(reason.find(c.why), std::string::npos) << c.name << ": " << reason;
    }
}

TEST(LevelResources, AuthoredLevelsAreValidAndTheFirstCarriesTheTutorial) {
    engine::RuntimeOptions opts;
    opts.assetsDir = COINSTACK_SOURCE_ASSETS;
    engine::Runtime rt(opts);
    for (int i = 1; i <= 4; ++i) {
        const nlohmann::json* d = engine::Resources::Load("Levels/Level-" + std::to_string(i));
        ASSERT_NE(d, nullptr) << i;
        std::string reason;
        EXPECT_TRUE(LevelResource::Validate(*d, reason)) << i << ": " << reason;
        // One entry for each cell; with a shorter list some cells would have no authored content.
        EXPECT_EQ((*d)["_defaultGridData"].size(), (*d)["Ysize"].get<size_t>() * (*d)["Xsize"].get<size_t>());
        EXPECT_GE((*d)["TargetHolders"].size(), 6u);
        // An assertion that stops the test, because steps 0 to 3 are indexed below.
        ASSERT_EQ((*d)["Tutorials"].size(), 4u);
    }
    const nlohmann::json& first = *engine::Resources::Load("Levels/Level-1");
    const auto& steps = first["Tutorials"];
    EXPECT_EQ(steps[0]["CoinValue"], 2);
    // Steps 0 and 2 ask for different values, so the loop below counts two separate groups of
    // marked cells.
    EXPECT_NE(steps[2]["CoinValue"], 2);
    EXPECT_TRUE(steps[3]["LastTutorial"].get<bool>());
    // Each stacking step has at least StackAmount tutorial cells of its value, in one row.
    for (int step : {0, 2}) {
        int marked = 0;
        for (const auto& e : first["_defaultGridData"])
            if (e["IsTutorialCoin"].get<bool>() && e["Value"] == steps[step]["CoinValue"]) ++marked;
        // Counts marked entries of the step's value, not coins; with fewer of them than
        // StackAmount the player could not complete the step from the marked cells.
        EXPECT_GE(marked, steps[step]["StackAmount"].get<int>()) << "step " << step;
    }
    // No authored cell can merge before the tutorial's first stack.
    for (const auto& e : first["_defaultGridData"]) EXPECT_LT(e["Amount"].get<int>(), 3);
    std::string reason;
    // The built-in fallback has to pass the same check as the authored files.
    EXPECT_TRUE(LevelResource::Validate(LevelResource::FallbackData(), reason)) << reason;
}

}  // namespace
