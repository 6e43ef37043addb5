// Game-state machine and state listeners: order of events, re-entry, nested
// changes, listener lists changing during a raise, subscription lifetime,
// screen switches and the debug key tables.
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/GameStateAdapter.h"
#include "core/GameStateController.h"
#include "core/GameStateDependency.h"
#include "core/GameStateManager.h"
#include "core/PlayerController.h"
#include "core/ScreenSwitches.h"
#include "devtools/GameLogic.h"
#include "devtools/TestLogic.h"
#include "engine/scene/object.h"
#include "game_fixture.h"
#include "levels/LevelManager.h"
#include "scenes/CoreScene.h"
#include "services/LogManager.h"

using namespace Corvane::GameStatesFactory;
using GameStates = GameStateFactory::GameStates;
using engine::Object;

namespace {

// The controller is created and handed the shared state asset within one Batch call. Tests then
// read the outcome through GameStateDataScriptable::Asset(), the same object, so controller and
// assertions look at one set of Current and Prev values.
GameStateController* MakeController() {
    return engine::Runtime::Current().Batch([] {
        auto* c = Object::Create("GameStateController")->AddComponent<GameStateController>();
        c->GameStateData = &GameStateDataScriptable::Asset();
        return c;
    });
}

// Changes state through the factory's own object, bypassing the adapter and facade. The lookup
// result is dereferenced unchecked, so pass only values that have a registered class: 42, for
// example, yields a null pointer.
void Enter(GameStates s) { GameStateFactory::GetGameState(s)->ChangeGameState(); }

// Records every callback as "Name:STATE" (the general one with its argument).
struct Recorder : GameStateDependency {
    // Borrowed, not owned. It must be set before the first state callback, because Put
    // dereferences it, and the vector must outlive every raise that reaches this recorder.
    std::vector<std::string>* log = nullptr;
    std::string name = "r";
    void Put(const std::string& what) { log->push_back(name + ":" + what); }
    // The "general" prefix keeps the two events of one change apart in the log: entering PAUSE
    // gives "r:general PAUSE" and then "r:PAUSE".
    void OnStateChangeCallback(GameStates s) override { Put("general " + ToString(s)); }
    void OnStateChangeMainMenuCallback() override { Put("MAIN_MENU"); }
    void OnStateChangePlayingCallback() override { Put("PLAYING"); }
    void OnStateChangeLevelCompleteCallback() override { Put("LEVEL_COMPLETE"); }
    void OnStateChangeLevelFailCallback() override { Put("LEVEL_FAIL"); }
    void OnStateChangeFinalMomentumCallback() override { Put("FINAL_MOMENTUM"); }
    void OnStateChangePauseCallback() override { Put("PAUSE"); }
    void OnStateChangeSettingsCallback() override { Put("SETTINGS"); }
    void OnStateChangeTutorial() override { Put("TUTORIAL"); }
    void OnStateChangeSceneIntro() override { Put("SCENE_INTRO"); }
    void OnStateChangeSceneEnding() override { Put("SCENE_ENDING"); }
};

/// A recorder on an object of its own called `name`, writing into `log`.
Recorder* MakeRecorder(const std::string& name, std::vector<std::string>& log) {
    // Filling in the log after AddComponent is early enough, since listeners subscribe during the
    // first frame. Recorders created earlier are also called earlier, which the expected logs
    // depend on.
    auto* r = Object::Create(name)->AddComponent<Recorder>();
    r->log = &log;
    r->name = name;
    return r;
}

// Overrides a single callback on purpose, so its counter also shows that other states fall through
// to the base class without effect.
struct PlayingOnly : GameStateDependency {
    int playing = 0;
    void OnStateChangePlayingCallback() override { ++playing; }
};

}  // namespace

class StateMachineTest : public GameTestBase {};

TEST_F(StateMachineTest, EachStateRaisesGeneralEventsFirstThenExactlyItsOwnEvent) {
    MakeRuntime();
    MakeController();
    std::vector<std::string> log;
    MakeRecorder("a", log);
    MakeRecorder("b", log);
    Frames(1);  // listeners subscribe
    // Values 0 to 9 cover the ten registered states. Adding a state to the registry means widening
    // this range as well.
    for (int v = 0; v <= 9; ++v) {
        const auto s = static_cast<GameStates>(v);
        log.clear();
        Enter(s);
        const std::string n = ToString(s);
        // Both listeners get the general event before either gets the specific one, so the order
        // is a, b, a, b rather than each listener finishing in turn.
        EXPECT_EQ(log, (std::vector<std::string>{"a:general " + n, "b:general " + n, "a:" + n, "b:" + n})) << n;
        EXPECT_EQ(GameStateDataScriptable::Asset().CurrentGameState, s);
    }
}

TEST_F(StateMachineTest, EnteringTheCurrentStateAgainRunsEveryListenerAgain) {
    MakeRuntime();
    MakeController();
    auto* p = Object::Create("p")->AddComponent<PlayingOnly>();
    Frames(1);
    // Starting from LEVEL_FAIL makes the previous state tell the two PLAYING entries apart: after
    // the first it is LEVEL_FAIL, after the second PLAYING.
    Enter(GameStates::LEVEL_FAIL);
    Enter(GameStates::PLAYING);
    Enter(GameStates::PLAYING);
    EXPECT_EQ(p->playing, 2);
    EXPECT_EQ(GameStateDataScriptable::Asset().PrevGameState, GameStates::PLAYING);
    EXPECT_EQ(GameStateDataScriptable::Asset().CurrentGameState, GameStates::PLAYING);
    // Only PLAYING ever reaches a listener that overrides only that callback.
    for (auto s : {GameStates::MAIN_MENU, GameStates::PAUSE, GameStates::LEVEL_COMPLETE}) Enter(s);
    EXPECT_EQ(p->playing, 2);
}

TEST_F(StateMachineTest, ListenersSeeTheNewStateAndNestedChangesCompleteFirst) {
    MakeRuntime();
    auto* c = MakeController();
    GameStateAdapter adapter;
    std::vector<std::string> log;
    // First general listener: seeing PLAYING, it changes on to PAUSE.
    c->OnGameStateChange.AddListener([&](GameStates s) {
        // The check is evaluated before the nested change below, so it reports 1 for PLAYING too:
        // the asset already holds the new state when the first listener runs.
        log.push_back("first " + ToString(s) + " check=" + (adapter.CheckGameState(s) ? "1" : "0"));
        // The condition also ends the recursion. The nested change calls this same lambda with
        // PAUSE, which does not match, so no third change starts.
        if (s == GameStates::PLAYING) adapter.ChangeGameState(GameStates::PAUSE);
    });
    // Logs both the event's argument and the state read at that moment. They differ once the outer
    // raise resumes: the argument is still PLAYING while the asset already says PAUSE.
    c->OnGameStateChange.AddListener([&](GameStates s) {
        log.push_back("second " + ToString(s) + " now=" + ToString(adapter.GetCurrentGameState()));
    });
    c->OnGameStateChangePlaying.AddListener([&] { log.push_back("playing"); });
    c->OnGameStateChangePause.AddListener([&] { log.push_back("pause"); });
    adapter.ChangeGameState(GameStates::PLAYING);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "first PLAYING check=1",
                       "first PAUSE check=1",     // the nested change runs completely…
                       "second PAUSE now=PAUSE",
                       "pause",
                       "second PLAYING now=PAUSE",  // …then the outer raise goes on
                       "playing",
                   }));
    // The last write to the asset was the nested PLAYING to PAUSE step. The outer raise only goes
    // on calling listeners and does not restore its own state afterwards.
    EXPECT_EQ(GameStateDataScriptable::Asset().PrevGameState, GameStates::PLAYING);
}

TEST_F(StateMachineTest, ListenerListsChangingDuringARaiseActOnTheNextRaise) {
    MakeRuntime();
    auto* c = MakeController();
    std::vector<std::string> log;
    // Only the address matters, paired with the number 0 given to AddListener. RemoveListener must
    // receive the same pair to find the entry; the variable's value is not used.
    int key = 0;  // identifies the listener removed below
    c->OnGameStateChangePlaying.AddListener([&] {
        log.push_back("adder");
        // Addition and removal take effect at different times. The new listener waits for the next
        // raise, whereas the removed one, which has not had its turn yet, is already skipped in
        // the current raise.
        c->OnGameStateChangePlaying.AddListener([&] { log.push_back("added"); });
        c->OnGameStateChangePlaying.RemoveListener(&key, 0);
    });
    c->OnGameStateChangePlaying.AddListener([&] { log.push_back("removed"); }, &key, 0);
    int self = 0;  // identifies the listener that removes itself
    // Removing itself while running must not disturb the raise in progress. This call still
    // completes and logs "self", and the entry is gone by the second raise.
    c->OnGameStateChangePlaying.AddListener([&] {
        log.push_back("self");
        c->OnGameStateChangePlaying.RemoveListener(&self, 0);
    }, &self, 0);
    Enter(GameStates::PLAYING);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "self"}));
    log.clear();
    Enter(GameStates::PLAYING);
    // The adder runs again and appends a second "added" listener, but that one would first be
    // called in a third raise, hence a single "added" here.
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "added"}));
    // Events without listeners are simply skipped.
    Enter(GameStates::SCENE_ENDING);
}

TEST_F(StateMachineTest, RegistryIsBuiltOnceAndEveryLookupMakesANewObject) {
    // Needs the factory's static registry to be unbuilt when the test starts. Any lookup placed
    // above this line would build it and break the expectation.
    EXPECT_FALSE(GameStateFactory::_isInitialized());
    auto first = GameStateFactory::GetGameState(GameStates::TUTORIAL);
    auto second = GameStateFactory::GetGameState(GameStates::TUTORIAL);
    ASSERT_TRUE(first && second);
    // Both objects are still alive at this point, so different addresses really mean two objects
    // and not a reused allocation.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->MyState(), GameStates::TUTORIAL);
    EXPECT_EQ(GameStateFactory::GetGameState(GameStates::FINAL_MOMENTUM)->MyState(), GameStates::FINAL_MOMENTUM);
    EXPECT_TRUE(GameStateFactory::_isInitialized());
    EXPECT_EQ(GameStateFactory::_buildCount, 1);
    EXPECT_EQ(GameStateFactory::_gameStateDict->size(), 10u);
    // A value without a class gives nothing; the facade then changes nothing.
    EXPECT_EQ(GameStateFactory::GetGameState(static_cast<GameStates>(42)), nullptr);
    // The lookups above need no runtime or controller; the facade's changes below do, so the scene
    // is set up only now.
    MakeRuntime();
    MakeController();
    GameStateFacade facade;
    // A state other than the initial MAIN_MENU is entered first. Otherwise an unchanged state and
    // a reset to the default would look the same after the invalid request.
    facade.ChangeGameState(GameStates::LEVEL_COMPLETE);
    facade.ChangeGameState(static_cast<GameStates>(42));
    EXPECT_EQ(facade.GetCurrentGameState(), GameStates::LEVEL_COMPLETE);
    EXPECT_EQ(GameStateFactory::_buildCount, 1);
}

TEST_F(StateMachineTest, MisuseIsReportedNotFatal) {
    GameStateAdapter adapter;
    // The argument is type-erased, and this one holds an int instead of a GameStates value. The
    // mismatch throws instead of being converted to the state with that number.
    EXPECT_THROW(adapter.CheckGameState(std::any(1)), std::logic_error);
    // No controller in the scene: a change is a log line, the state stays.
    MakeRuntime();
    adapter.ChangeGameState(GameStates::PLAYING);
    EXPECT_EQ(adapter.GetCurrentGameState(), GameStates::MAIN_MENU);
    // Matching by prefix leaves the rest of the message free to change; the beginning, with the
    // state's name, is what this test fixes.
    EXPECT_EQ(engine::Debug::CountPrefix("Game state change to PLAYING ignored"), 1);
}

TEST_F(StateMachineTest, TestStateEntersTheAssetsTestState) {
    MakeRuntime();
    MakeController();
    auto& asset = GameStateDataScriptable::Asset();
    // TestState takes no argument: its target comes from this field, which therefore has to be set
    // before the call.
    asset.TestGameState = GameStates::FINAL_MOMENTUM;
    asset.TestState();
    EXPECT_EQ(asset.CurrentGameState, GameStates::FINAL_MOMENTUM);
}

// ---------------------------------------------------------------- listeners

class StateListenerTest : public GameTestBase {};

TEST_F(StateListenerTest, DestroyedListenerGetsNothingAndOthersKeepTheirSubscription) {
    MakeRuntime();
    MakeController();
    std::vector<std::string> log;
    auto* a = MakeRecorder("a", log);
    MakeRecorder("b", log);
    Frames(1);
    // The frame above has already subscribed both recorders, so this tests the removal of a live
    // subscription. Only a's entries may go; b must still receive both its general and its
    // specific event.
    Object::DestroyImmediate(a->gameObject());
    Enter(GameStates::PAUSE);
    EXPECT_EQ(log, (std::vector<std::string>{"b:general PAUSE", "b:PAUSE"}));
}

TEST_F(StateListenerTest, ListenerDestroyedDuringARaiseIsSkipped) {
    MakeRuntime();
    auto* c = MakeController();
    std::vector<std::string> log;
    auto* victim = Object::Create("victim")->AddComponent<Recorder>();
    victim->log = &log;
    // Subscribed before the victim (added now, before the victim's Start).
    c->OnGameStateChange.AddListener([&](GameStates) {
        // Destroys the victim in the middle of the general raise, before its own turn. The empty
        // log then covers two things: the rest of this raise and the SETTINGS event that follows
        // it. The check prevents a second destruction if the event is raised again.
        if (!victim->IsDestroyed()) Object::DestroyImmediate(victim->gameObject());
    });
    Frames(1);
    Enter(GameStates::SETTINGS);
    EXPECT_TRUE(log.empty());
}

TEST_F(StateListenerTest, ListenerOutlivingItsControllerLeavesItAlone) {
    MakeRuntime();
    auto* c = MakeController();
    auto* p = Object::Create("p")->AddComponent<PlayingOnly>();
    Frames(1);
    // Confirms that p really was attached to the first controller; without that, its later
    // destruction would have no subscription to clean up and the test would prove nothing.
    EXPECT_TRUE(p->IsSubscribed());
    Object::DestroyImmediate(c->gameObject());
    EXPECT_EQ(GameStateController::Instance, nullptr);
    // A new controller (a reloaded scene) is not touched by the old listener's removal.
    auto* c2 = MakeController();
    auto* q = Object::Create("q")->AddComponent<PlayingOnly>();
    Frames(1);
    Object::DestroyImmediate(p->gameObject());
    // The one remaining entry is q's. A count of 0 would mean p's removal had hit the wrong
    // controller, and 2 that p had joined the new one.
    EXPECT_EQ(c2->OnGameStateChangePlaying.Count(), 1u);
    Enter(GameStates::PLAYING);
    EXPECT_EQ(q->playing, 1);
}

TEST_F(StateListenerTest, EachScreenIsShownExactlyInItsOwnState) {
    MakeRuntime();
    MakeController();
    Object* menu = Object::Create("menu");
    menu->AddComponent<MainMenu>();
    Object* play = Object::Create("play");
    play->AddComponent<Playing>();
    Object* win = Object::Create("win");
    win->AddComponent<LevelComplete>();
    Object* fail = Object::Create("fail");
    fail->AddComponent<LevelFail>();
    Frames(1);
    // One digit per screen in the order menu, play, win, fail, so "0010" means that only the win
    // screen is active.
    auto shown = [&] {
        std::string s;
        for (Object* o : {menu, play, win, fail}) s += o->activeSelf() ? "1" : "0";
        return s;
    };
    struct Case {
        GameStates state;
        const char* shown;
    };
    // The cases run in sequence on the same objects, so order matters. LEVEL_COMPLETE twice checks
    // that re-entry does not toggle the screen, PAUSE hides all four, and the final MAIN_MENU
    // shows that a screen hidden earlier still hears events and can come back.
    for (Case c : {Case{GameStates::MAIN_MENU, "1000"}, {GameStates::LEVEL_COMPLETE, "0010"},
                   {GameStates::LEVEL_COMPLETE, "0010"}, {GameStates::PAUSE, "0000"}, {GameStates::PLAYING, "0100"},
                   {GameStates::LEVEL_FAIL, "0001"}, {GameStates::MAIN_MENU, "1000"}}) {
        Enter(c.state);
        EXPECT_EQ(shown(), c.shown) << ToString(c.state);
    }
}

// ---------------------------------------------------------------- debug keys

class DebugKeysTest : public GameTestBase {
protected:
    // Filled from the general event only, so each state change adds exactly one entry.
    std::vector<std::string> changes;
    void SetUpScene(bool withGameLogic) {
        // Has to be set before MakeRuntime so that the runtime is created as a development one.
        development = true;
        MakeRuntime();
        auto* c = MakeController();
        c->OnGameStateChange.AddListener([this](GameStates s) { changes.push_back(ToString(s)); });
        Object::Create("GameStateManager")->AddComponent<GameStateManager>();
        Object* debug = Object::Create("debug");
        // TestLogic is present in both set-ups. With GameLogic added, the exact one-entry
        // expectations therefore also show that the two components do not both act on the tested
        // keys.
        if (withGameLogic) debug->AddComponent<GameLogic>();
        debug->AddComponent<TestLogic>();
        Frames(1);
        // Drops what start-up recorded: GameLogic enters MAIN_MENU on its own around the first
        // frame, and that entry would otherwise mix with the key results.
        changes.clear();
    }
};

TEST_F(DebugKeysTest, GameLogicActsOnTheFirstListedKeyOnly) {
    struct Case {
        // An initializer_list does not own its elements. Writing the cases as braced entries of a
        // named array keeps the key arrays alive for the whole loop.
        std::initializer_list<const char*> keys;
        std::vector<std::string> changes;
    };
    const Case cases[] = {
        {{"A"}, {"MAIN_MENU"}},
        {{"B"}, {"PLAYING"}},
        {{"C", "D"}, {"LEVEL_COMPLETE"}},
        {{"D", "SPACE"}, {"LEVEL_FAIL"}},
        {{"SPACE"}, {"PLAYING"}},
    };
    SetUpScene(true);
    // State carries over from one case to the next. With two keys held only one change may appear:
    // C with D gives LEVEL_COMPLETE alone, and D with SPACE gives LEVEL_FAIL alone.
    for (const Case& c : cases) {
        changes.clear();
        Keys(c.keys);
        EXPECT_EQ(changes, c.changes) << *c.keys.begin();
    }
    // SPACE logged the state it found (LEVEL_FAIL from the case before) and no other key logged.
    EXPECT_EQ(engine::Debug::Count("LEVEL_FAIL"), 1);
    // PLAYING was the current state when C was pressed and the new state after SPACE. A count of
    // zero shows that neither the other keys nor the state being entered is logged.
    EXPECT_EQ(engine::Debug::Count("PLAYING"), 0);
}

TEST_F(DebugKeysTest, TestLogicActsOnEveryPressedKeyInTableOrder) {
    SetUpScene(false);
    Keys({"W", "F"});
    // The order passed to Keys has no influence: W is listed first, yet its LEVEL_COMPLETE is
    // recorded after LEVEL_FAIL.
    EXPECT_EQ(changes, (std::vector<std::string>{"LEVEL_FAIL", "LEVEL_COMPLETE"}));
    changes.clear();
    Keys({"T", "E", "I", "P"});
    EXPECT_EQ(changes, (std::vector<std::string>{"PAUSE", "SCENE_INTRO", "SCENE_ENDING", "TUTORIAL"}));
    changes.clear();
    Keys({"R", "N", "X"});  // no LevelManager in this scene: nothing happens
    EXPECT_TRUE(changes.empty());
}

TEST_F(DebugKeysTest, GameLogicEntersMainMenuBeforeItsFirstFrame) {
    development = true;
        MakeRuntime();
    MakeController();
    // Written straight into the asset, so no event is raised. Starting from PAUSE makes the change
    // visible; from the default MAIN_MENU the first check below would pass even if GameLogic did
    // nothing.
    GameStateDataScriptable::Asset().CurrentGameState = GameStates::PAUSE;
    Object::Create("debug")->AddComponent<GameLogic>();
    Frames(1);
    EXPECT_EQ(GameStateDataScriptable::Asset().CurrentGameState, GameStates::MAIN_MENU);
    EXPECT_EQ(GameStateDataScriptable::Asset().PrevGameState, GameStates::PAUSE);
}

// ---------------------------------------------------------------- scene reset listeners

namespace {
// Leaves the reset handler to the base class, whose reaction is the "Not Implemented" log line.
struct NoResetOverride : SceneResetController {};
}  // namespace

class SceneResetTest : public GameTestBase {
protected:
    LevelManager* MakeLevelManager(LevelManager::BuildTypes type) {
        Object* o = Object::Create("LevelManager");
        // Only its event and build type matter here: it never starts.
        auto* lm = engine::Runtime::Current().Batch([&] {
            auto* l = o->AddComponent<LevelManager>();
            l->BuildType = type;
            // Disabled inside the same Batch call that adds it, which keeps it from starting.
            // Moving this after the Batch could let the start-up code run.
            l->SetEnabled(false);
            return l;
        });
        return lm;
    }
};

TEST_F(SceneResetTest, PlayerHookWritesItsLinesOnlyInADevelopmentBuild) {
    for (auto type : {LevelManager::BuildTypes::DEVELOPMENT, LevelManager::BuildTypes::RELEASE}) {
        // Log lines outlive a runtime, so without clearing, the release pass would count the
        // development pass's lines.
        engine::Debug::ClearLines();
        MakeRuntime();
        MakeController();
        LevelManager* lm = MakeLevelManager(type);
        // A disabled manager still registers as the Instance. The checks below rely on this, so a
        // mismatch stops the test here.
        ASSERT_EQ(LevelManager::Instance, lm);
        Object::Create("Player")->AddComponent<PlayerController>();
        Frames(1);
        // Raises the reset event directly, which reaches the listeners without reloading a scene.
        lm->OnResetScene.Invoke();
        Enter(GameStates::PLAYING);
        Enter(GameStates::SCENE_INTRO);
        Enter(GameStates::SETTINGS);  // the settings callback stays empty
        const int want = type == LevelManager::BuildTypes::DEVELOPMENT ? 1 : 0;
        EXPECT_EQ(engine::Debug::Count("Player is being Resetting"), want);
        EXPECT_EQ(engine::Debug::Count("Player playing state"), want);
        EXPECT_EQ(engine::Debug::Count("Player Intro state"), want);
        // The total rules out extra lines: exactly three in development, one for each hook above,
        // and none at all in release.
        EXPECT_EQ(engine::Debug::Lines().size(), static_cast<size_t>(3 * want));
    }
}

TEST_F(SceneResetTest, MissingOverrideIsLoggedAtEveryResetAndRemovalIsSafe) {
    MakeRuntime();
    MakeController();
    LevelManager* lm = MakeLevelManager(LevelManager::BuildTypes::RELEASE);
    auto* r = Object::Create("r")->AddComponent<NoResetOverride>();
    Frames(1);
    lm->OnResetScene.Invoke();
    lm->OnResetScene.Invoke();
    // Two resets give two lines, even though the manager is a RELEASE one: this message does not
    // depend on the build type, unlike the player's lines.
    EXPECT_EQ(engine::Debug::Count("Not Implemented"), 2);
    Object::DestroyImmediate(r->gameObject());
    EXPECT_EQ(lm->OnResetScene.Count(), 0u);
    // The level manager going first leaves a later listener removal harmless.
    auto* r2 = Object::Create("r2")->AddComponent<NoResetOverride>();
    Frames(1);
    // The event's owner is destroyed first, so r2 has to unsubscribe when there is no manager
    // left. Reaching the end without a crash is the whole check.
    Object::DestroyImmediate(lm->gameObject());
    Object::DestroyImmediate(r2->gameObject());
    SUCCEED();
}

TEST_F(SceneResetTest, DevelopmentLogFollowsTheRuntimeFlagWithoutALevelManager) {
    for (bool dev : {true, false}) {
        engine::Debug::ClearLines();
        // With no level manager in the scene there is no build type to consult, so the runtime's
        // flag alone decides whether the line is written. It must be set before each MakeRuntime.
        development = dev;
        MakeRuntime();
        LogManager::DebugLog("dev line");
        EXPECT_EQ(engine::Debug::Count("dev line"), dev ? 1 : 0);
    }
}
