// Analytics: the event texts are a wire format toward the event service, and
// the counters behind them live in the preference store across restarts.
#include <gtest/gtest.h>

#include <climits>

#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "engine/storage/prefs.h"
#include "game_fixture.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/GlobalVariables.h"
#include "services/EventController.h"
#include "services/EventManager.h"

using engine::Object;
using nlohmann::json;

namespace {

// Each test calls Start itself, and calling it twice in one test plays a restart: the runtime,
// scene objects and GameData are rebuilt, and only what went into the preference store carries
// over.
class AnalyticsTest : public GameTestBase {
protected:
    // Both pointers are set again by every Start, so a copy taken before a second Start must not
    // be used after it.
    EventController* events = nullptr;
    EventManager* dispatcher = nullptr;

    /// A runtime with the analytics object started (counters loaded).
    void Start() {
        MakeRuntime();
        // Fresh game data on each start puts CurrentTargetIndex back to its default, which the
        // events report as Level=1.
        GlobalVariables::GameData = std::make_shared<GameData>();
        GlobalVariables::GameData->MyGameData = std::make_shared<MyGameData>();
        Object* o = Object::Create("EventManager");
        dispatcher = o->AddComponent<EventManager>();
        events = o->AddComponent<EventController>();
        // This frame also counts as play time: the timer already holds one deltaTime when Start
        // returns.
        Frames(1);
    }
    /// The custom events the event service received, oldest first.
    static std::vector<json> Custom() { return engine::Services::Journal().Find("events", "custom"); }
    // With no custom event yet this gives a null json, since back() on an empty vector is
    // undefined.
    static json Last() {
        auto c = Custom();
        return c.empty() ? json() : c.back();
    }
};

TEST_F(AnalyticsTest, StackEventCarriesTheWholeTailInWireOrder) {
    Start();
    GlobalVariables::GameData->MyGameData->CurrentTargetIndex = 1;  // the second level
    Object::Create("Money")->AddComponent<MoneyManager>()->_money = 150;
    auto* targets = Object::Create("Targets")->AddComponent<TargetManager>();
    // Only the coin with 0 remaining is complete, hence 1 of 3 in the text below.
    for (float remaining : {4.0f, 0.0f, 2.0f}) {
        auto* t = Object::Create("Target")->AddComponent<TargetCoin>();
        t->_mergeAmount = remaining;
        targets->targetCoins.push_back(t);
    }
    events->_fakeLevel = 3;
    events->SetStackCoinCount(7);
    // The event is in the journal as soon as the call returns; no frame has to run first.
    events->StackCoinCountEvent();

    const json e = Last();
    EXPECT_EQ(e["name"], "StackCoin");
    // The space after "FakeLevel=" belongs to the format. Level is the index plus one, so index 1
    // is sent as 2.
    EXPECT_EQ(e["value"],
              "StackCoinCount=7;FakeLevel= 3;Level=2;Money=150;TargetCoinCount=3;CompletedTargetCoinCount=1;");
    // Game events go to the event service only.
    EXPECT_TRUE(engine::Services::Journal().Find("progression").empty());
}

TEST_F(AnalyticsTest, EventsWithoutTargetsOrMoneyCountZero) {
    Start();
    events->MergeEvent();
    EXPECT_EQ(Last()["value"], "MergeCount=0;FakeLevel= 0;Level=1;Money=0;TargetCoinCount=0;CompletedTargetCoinCount=0;");
    EXPECT_EQ(Last()["name"], "Merge");
}

TEST_F(AnalyticsTest, TargetGoneNegativeStillCountsAsCompleted) {
    Start();
    auto* targets = Object::Create("Targets")->AddComponent<TargetManager>();
    auto* t = Object::Create("Target")->AddComponent<TargetCoin>();
    // A merge can overshoot the target, so completion means zero or less, not exactly zero.
    t->_mergeAmount = -2;
    targets->targetCoins.push_back(t);
    EXPECT_EQ(events->FindCompletedTargetCoin(), 1);
}

TEST_F(AnalyticsTest, BoosterAndResetCountersPersistAcrossRestarts) {
    Start();
    events->SetBoosterBuyData(0);
    events->BoosterBuyEvent();
    events->SetBoosterBuyData(0);
    events->BoosterBuyEvent();
    // Type names the latest purchase only, while both totals go out with every purchase: two of
    // type 0, then one of type 1.
    events->SetBoosterBuyData(1);
    events->BoosterBuyEvent();
    EXPECT_EQ(Last()["name"], "BoosterBuy");
    // rfind with position 0 can match only at the very start, so this is a prefix check that
    // leaves the rest of the tail open.
    EXPECT_EQ(Last()["value"].get<std::string>().rfind("Type=PlusOne;HammerCount=2;PlusOneCount=1;FakeLevel= 0;", 0),
              0u);
    events->IncreaseResetCount();
    events->LevelResetEvent();
    EXPECT_EQ(Last()["value"].get<std::string>().rfind("ResetCount=1;", 0), 0u);

    Start();  // a new launch on the same data folder
    EXPECT_EQ(events->_hammerBoosterCount, 2);
    EXPECT_EQ(events->_plusOneBoosterCount, 1);
    EXPECT_EQ(events->_reset, 1);
    // The name of the last booster bought is not stored, unlike the counts.
    EXPECT_TRUE(events->_boosterName.empty());
}

TEST_F(AnalyticsTest, CountersAtTheIntLimitStayThereInsteadOfOverflowing) {
    // An edited PlayerPrefs.json may hold any int; the counters only go up.
    Start();
    // The running controller has already loaded its counters, so these values take effect only at
    // the next Start.
    for (const char* key : {"HammerCount", "PlusOneCount", "ResetCount", "FakeLevel"})
        engine::PlayerPrefs::SetInt(key, INT_MAX);
    Start();  // the next launch reads them
    GlobalVariables::GameData->MyGameData->CurrentTargetIndex = INT_MAX;  // read as its limit, 1,000,000,000
    events->SetBoosterBuyData(0);
    events->SetBoosterBuyData(1);
    events->IncreaseResetCount();
    // Long enough for one 30-second step, which would push _fakeLevel past INT_MAX if it were not
    // held there.
    Seconds(31);
    events->LevelResetEvent();
    EXPECT_EQ(events->_hammerBoosterCount, INT_MAX);
    EXPECT_EQ(events->_plusOneBoosterCount, INT_MAX);
    EXPECT_EQ(events->_fakeLevel, INT_MAX);
    // The index is limited to 1,000,000,000 before one is added, which gives 1000000001.
    EXPECT_EQ(Last()["value"].get<std::string>().rfind("ResetCount=2147483647;FakeLevel= 2147483647;Level=1000000001;", 0),
              0u)
        << Last()["value"];
}

TEST_F(AnalyticsTest, PlayTimeCounterStepsEveryThirtyGameSeconds) {
    Start();
    // 95 seconds at 30 frames each: steps at 30, 60 and 90, with about 5 seconds left on the
    // timer.
    Frames(95 * 30);
    EXPECT_EQ(events->_fakeLevel, 3);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("FakeLevel"), 3);
    engine::Time::SetTimeScale(0);  // game time stands still
    // Another 40 seconds would bring a fourth step if the timer ignored the time scale.
    Frames(40 * 30);
    EXPECT_EQ(events->_fakeLevel, 3);

    Start();  // continues from the stored value with a fresh timer
    EXPECT_EQ(events->_fakeLevel, 3);
    // Only the frame run by Start is on the timer; the 5 seconds left over before the restart are
    // dropped.
    EXPECT_FLOAT_EQ(events->_fakeLevelTimer, engine::Time::deltaTime());
}

TEST_F(AnalyticsTest, ProgressionStartGoesToBothServicesInTheirNumbering) {
    Start();
    dispatcher->SendProgressionEvent(EventManager::ProgressionTypes::START, 2);
    auto all = engine::Services::Journal().Find("", "progression");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]["service"], "progression");
    // The same START is 1 for the progression service and 0 for the event service, so the two
    // numberings must not be swapped.
    EXPECT_EQ(all[0]["value"], 1);
    EXPECT_EQ(all[0]["level"], "Level 2");
    EXPECT_EQ(all[1]["service"], "events");
    EXPECT_EQ(all[1]["value"], 0);  // started
    EXPECT_EQ(all[1]["environment"], "Level");
    EXPECT_EQ(all[1]["level"], "Level 2");

    // With the event service off, a custom event goes to the progression service as a design
    // event, its level joined to the name.
    dispatcher->UseEventService = false;
    dispatcher->SendCustomEvent("Key", 4, 9);
    auto design = engine::Services::Journal().Find("progression", "design");
    ASSERT_EQ(design.size(), 1u);
    EXPECT_EQ(design[0]["name"], "Key - Level 4");
    EXPECT_EQ(design[0]["value"], 9.0);
    EXPECT_TRUE(Custom().empty());
}

TEST(EventTextTest, MoneyUsesTheShortestFloatText) {
    // 0.1f must not show its binary rounding error, and 1e7f switches to an exponent with a
    // capital E, a sign and two digits.
    const std::pair<float, const char*> cases[] = {
        {150, "150"}, {0, "0"}, {12.5f, "12.5"}, {0.1f, "0.1"}, {-3, "-3"}, {1e7f, "1E+07"}};
    for (auto [v, text] : cases) EXPECT_EQ(EventController::FloatText(v), text) << v;
}

}  // namespace
