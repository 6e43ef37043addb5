// The level manager on the real game scene: which level resource the remote
// level order picks, and the development build's debug objects (frame-rate
// counter, debug console, tester settings button).
#include <optional>
#include <sstream>
#include <string>

#include "devtools/IngameDebugConsole.h"
#include "engine/script/script.h"
#include "engine/services/services.h"
#include "game_fixture.h"
#include "levels/LevelManager.h"
#include "levels/RemoteConfigController.h"
#include "persistence/SaveLoadController.h"
#include "persistence/SettingsData.h"
#include "scenes/CoreScene.h"
#include "scenes/LevelsScene.h"

namespace {

class LevelsScene : public GameTestBase {
protected:
    std::ostringstream out;
    std::unique_ptr<engine::script::Context> ctx;

    void SetUp() override {
        GameTestBase::SetUp();
        RegisterGameScript();
    }
    void TearDown() override {
        ctx.reset();
        GameTestBase::TearDown();
    }

    /// A save on disk with this level number and saved remote order.
    void WriteSave(int levelNumber, const std::optional<std::string>& savedOrder) {
        Launch(false);
        GlobalVariables::GameData->LevelNumber = levelNumber;
        GlobalVariables::GameData->Settings->RemoteLevelOrder = savedOrder;
        SaveLoadController::Instance->SaveGameData();
    }
    /// A fresh run of the game scene; with `remote`, a remote-configuration controller
    /// that has moved on already and holds `received` as this run's order.
    RemoteConfigController* Launch(bool development, std::optional<bool> remote = std::nullopt,
                                   const std::optional<std::string>& received = std::nullopt) {
        ctx.reset();
        rt.reset();
        ResetGameStatics();
        engine::RuntimeOptions opts;
        opts.assetsDir = COINSTACK_SOURCE_ASSETS;
        opts.dataDir = dataDir;
        opts.development = development;
        rt = std::make_unique<engine::Runtime>(opts);
        RegisterGameScenes(*rt);
        RemoteConfigController* c = nullptr;
        if (remote) {
            c = rt->Batch([&] {
                auto* r = engine::Object::Create("RemoteConfigController")->AddComponent<RemoteConfigController>();
                r->IsRemoveConfigActive = *remote;
                return r;
            });
            c->RemoteConfigData.CurrentLevelOrder = received;
            c->_nextSceneTriggered = true;
        }
        rt->LoadSceneNow(1);
        ctx = std::make_unique<engine::script::Context>(*rt, out);
        Step(3);
        return c;
    }
    /// Frames through the script context, so lines typed into the console run after each.
    void Step(int n) { ctx->StepFrames(n); }
    void Key(const std::string& k) {
        rt->input().FeedKeyDown(k);
        Step(1);
        rt->input().FeedKeyUp(k);
    }
    static std::string Entry() { return LevelManager::Instance->CurrentEntry(); }
    static std::optional<std::string> SavedOrder() { return GlobalVariables::GameData->Settings->RemoteLevelOrder; }
    static nlohmann::json Dump() {
        nlohmann::json j;
        levels::DumpLevelsState(j);
        return j;
    }
    static bool Logged(const std::deque<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// ---- the remote level order ----

struct OrderCase {
    const char* name;
    bool active;
    std::optional<std::string> received, saved;
    int level;
    std::string entry;                      // the order entry loaded
    std::optional<std::string> savedAfter;  // Settings.RemoteLevelOrder afterwards
    std::string logPrefix;                  // a warning that must be logged once ("": none)
};

TEST_F(LevelsScene, TheRemoteOrderPicksTheLevelResource) {
    const std::string missing = "LevelManager: the level resource \"Levels/Level-";
    const OrderCase cases[] = {
        {"received order", true, "3/1/2/4", std::nullopt, 1, "3", "3/1/2/4", ""},
        {"saved order when none arrived", true, std::nullopt, "2/1/3/4", 1, "2", "2/1/3/4", ""},
        {"inactive: both ignored", false, "3/1/2/4", "2/1/3/4", 1, "1", "2/1/3/4", ""},
        {"an empty order reads as none", true, "", "4/3/2/1", 2, "3", "4/3/2/1", ""},
        {"no order at all: authored", true, std::nullopt, std::nullopt, 3, "3", std::nullopt, ""},
        {"the repeating tail indexes the remote order", true, "4/3/2/1", std::nullopt, 5, "3", "4/3/2/1", ""},
        {"an entry without a resource: first authored", true, "9/1/2/4", std::nullopt, 1, "1", "9/1/2/4",
         missing + "9\""},
        {"an empty piece: first authored", true, "1//3/4", std::nullopt, 2, "1", "1//3/4", missing + "\""},
        {"a short remote order: the authored entry", true, "3/1", std::nullopt, 4, "4", "3/1",
         "LevelManager: the remote level order \"3/1\" has no entry 3; using the authored entry"},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSave(c.level, c.saved);
        engine::Debug::ClearLines();
        Launch(false, c.active, c.received);
        EXPECT_EQ(Entry(), c.entry);
        EXPECT_EQ(SavedOrder(), c.savedAfter);
        if (!c.logPrefix.empty()) {
            EXPECT_EQ(engine::Debug::CountPrefix(c.logPrefix), 1);
        }
        ASSERT_NE(LevelManager::Instance->Level, nullptr);  // a level is always placed
    }
}

TEST_F(LevelsScene, AnOrderArrivingAfterTheStartIsUsedFromTheNextLevelAndSaved) {
    RemoteConfigController* c = Launch(true, true);
    EXPECT_EQ(Entry(), "1");
    c->GetRemoteConfigValues();
    engine::Services::LocalEvents()->SimulateRemoteUpdate({{"level_order", "3/4/1/2"}});
    Step(1);
    EXPECT_EQ(Entry(), "1");  // the loaded level stays
    LevelManager::Instance->NextLevel();
    EXPECT_EQ(Entry(), "4");
    // NextLevel saved before it loaded; the order reaches the file with the next save.
    SaveLoadController::Instance->SaveGameData();
    Launch(false, true);
    EXPECT_EQ(SavedOrder(), "3/4/1/2");
    EXPECT_EQ(Entry(), "4");  // level 2 from the saved order
}

TEST_F(LevelsScene, TheDevelopmentLogNamesTheIndexAndTheOrderOnlyInADevelopmentBuild) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        engine::Debug::ClearLines();
        Launch(development, true, "2/1/3/4");
        EXPECT_EQ(engine::Debug::Count("LevelIndex = 0"), development ? 1 : 0);
        EXPECT_EQ(engine::Debug::Count("LEVEL_ORDER_STRING = 2/1/3/4"), development ? 1 : 0);
    }
}

// ---- the debug objects ----

TEST_F(LevelsScene, TheDebugObjectsShowOnlyInADevelopmentBuild) {
    for (bool development : {false, true}) {
        SCOPED_TRACE(development);
        Launch(development);
        const nlohmann::json shown = Dump()["debugObjects"];
        EXPECT_EQ(shown, (nlohmann::json{{"AdvancedFPSControllerGO", development},
                                         {"IngameDebugConsoleGO", development},
                                         {"SettingsButtonGO", development}}));
        EXPECT_EQ(LevelManager::Instance->SettingsButtonGO->name(), "SettingsButton");
    }
    // The counter shows the headless rate once its half-second interval has passed.
    Step(15);
    auto* fps = engine::UI::FindShown(levels::kFpsTextName)->GetComponent<engine::Text>();
    EXPECT_EQ(fps->text, "FPS 30");
}

TEST_F(LevelsScene, ALineTypedIntoTheConsoleRunsThroughTheScriptInterpreter) {
    Launch(true);
    IngameDebugConsole* console = IngameDebugConsole::Instance;
    ASSERT_NE(console, nullptr);
    EXPECT_FALSE(console->IsOpen());
    ClickObject(engine::UI::FindShown(levels::kConsoleButtonName));
    ASSERT_TRUE(console->IsOpen());
    ClickObject(engine::UI::FindShown(levels::kConsoleInputName));

    // Keys give upper-case letters; the command word is found in lower case. The
    // typed D and P do not reach the debug keys (LEVEL_FAIL, PAUSE).
    nlohmann::json before, after;
    core::DumpCoreState(before);
    for (const char* k : {"D", "U", "M", "P"}) Key(k);
    core::DumpCoreState(after);
    EXPECT_EQ(after["state"], before["state"]);
    EXPECT_EQ(console->CommandInput->text(), "DUMP");
    Key("RETURN");
    EXPECT_EQ(console->CommandInput->text(), "");
    ASSERT_GE(console->LogLines.size(), 3u);
    const size_t n = console->LogLines.size();
    EXPECT_EQ(console->LogLines[n - 3], "> DUMP");
    EXPECT_EQ(console->LogLines[n - 2].front(), '{') << console->LogLines[n - 2];  // the dump line
    EXPECT_EQ(console->LogLines[n - 1], "ok");

    // Escape ends the edit without running the half-typed line.
    Key("X");
    Key("ESCAPE");
    EXPECT_FALSE(Logged(console->LogLines, "> X"));
}

TEST_F(LevelsScene, ConsoleLinesRunBetweenFramesAndReportTheirOutcome) {
    Launch(true);
    IngameDebugConsole* console = IngameDebugConsole::Instance;
    console->Submit("set money 500");
    console->Submit("STATE PLAYING");
    console->Submit("FOO 1");
    const long frame = rt->time().frameCount;
    console->Submit("frames 3");  // steps frames itself: it runs between frames, not inside one
    Step(1);
    EXPECT_EQ(rt->time().frameCount, frame + 4);
    EXPECT_EQ(Data()->CurrentMoney, 500);
    EXPECT_TRUE(Logged(console->LogLines, "> STATE PLAYING"));
    EXPECT_TRUE(Logged(console->LogLines, "error: unknown command 'FOO'"));
    nlohmann::json flow;
    core::DumpCoreState(flow);
    EXPECT_EQ(flow["state"], "PLAYING");

    // A line queued just before its console is destroyed (the game scene reloads)
    // still runs; its result has nobody to show it.
    console->Submit("set money 7");
    rt->LoadSceneNow(1);
    Step(1);
    EXPECT_EQ(engine::script::QueuedLineCount(), 0);
    EXPECT_FALSE(Logged(IngameDebugConsole::Instance->LogLines, "> set money 7"));
    EXPECT_EQ(Data()->CurrentMoney, 7);
}

}  // namespace
