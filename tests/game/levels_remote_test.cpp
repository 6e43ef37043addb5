// The loader scene's hand-over to the game scene: RemoteConfigController's three
// triggers (remote configuration off, an update, the 2-second timer) request the
// game scene exactly once, and SdkManager starts the services that feed it.
//
// Scene 1 is a stand-in that only counts its loads, so every request shows.
// The controller tests call GetRemoteConfigValues() every frame from a small
// caller component (SdkManager's part, without starting the service, so no
// update comes until the test sends one with SimulateRemoteUpdate).
#include <fstream>
#include <memory>
#include <string>

#include "engine/loop/ref.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "game_fixture.h"
#include "levels/RemoteConfigController.h"
#include "scenes/LoaderScene.h"
#include "services/SdkManager.h"

namespace {

/// Calls GetRemoteConfigValues() `callsPerFrame` times every frame, as SdkManager does once ready.
class RemoteValuesCaller : public engine::Component {
public:
    int callsPerFrame = 1;
    void Update() override {
        for (int i = 0; i < callsPerFrame; ++i)
            if (RemoteConfigController::Instance) RemoteConfigController::Instance->GetRemoteConfigValues();
    }
};

class LoaderTest : public GameTestBase {
protected:
    int gameSceneLoads = 0;

    void SetUp() override {
        GameTestBase::SetUp();
        MakeRuntime();
        rt->RegisterScene({1, "GameScene", [this] { ++gameSceneLoads; }});
    }

    /// A loader scene of the controller (remote configuration on or off) and the caller.
    RemoteConfigController* LoadControllerScene(bool remoteActive, int callsPerFrame = 1) {
        rt->RegisterScene({0, "LoaderScene", [=] {
                               engine::Runtime::Current().Batch([=] {
                                   auto* c = engine::Object::Create("RemoteConfigController")
                                                 ->AddComponent<RemoteConfigController>();
                                   c->IsRemoveConfigActive = remoteActive;
                                   engine::Object::Create("Caller")->AddComponent<RemoteValuesCaller>()->callsPerFrame =
                                       callsPerFrame;
                               });
                           }});
        rt->LoadSceneNow(0);
        return RemoteConfigController::Instance;
    }
    static engine::LocalEventService& Events() { return *engine::Services::LocalEvents(); }
};

TEST_F(LoaderTest, RemoteConfigurationOffMovesOnAtTheFirstCallAndTheTimerRequestsNothingMore) {
    RemoteConfigController* c = LoadControllerScene(false);
    ASSERT_NE(c, nullptr);
    Frames(1);
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(rt->activeSceneIndex(), 1);
    EXPECT_TRUE(c->_nextSceneTriggered);
    Frames(90);  // past the 2-second timer
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(RemoteConfigController::Instance, c);  // it survived the scene change
    EXPECT_FALSE(c->RemoteConfigData.CurrentLevelOrder);
}

TEST_F(LoaderTest, AnUpdateAfterHalfASecondStoresTheOrderAndMovesOnThenTheTimerDoesNothing) {
    RemoteConfigController* c = LoadControllerScene(true);
    Frames(15);
    EXPECT_EQ(gameSceneLoads, 0);
    Events().SimulateRemoteUpdate({{"level_order", "3/1/2/4"}});
    Frames(1);
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(c->RemoteConfigData.CurrentLevelOrder, "3/1/2/4");
    Frames(75);
    EXPECT_EQ(gameSceneLoads, 1);
}

TEST_F(LoaderTest, WithoutAnUpdateTheTimerMovesOnAtTwoSecondsAndALateUpdateStillStoresTheOrder) {
    RemoteConfigController* c = LoadControllerScene(true);
    Frames(59);
    EXPECT_EQ(gameSceneLoads, 0);
    Frames(3);  // 2 s after the first frame, give or take one frame
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_FALSE(c->RemoteConfigData.CurrentLevelOrder);  // the later levels fall back to the saved order

    Frames(28);  // 3 s: the service answers at last, with no value for the key
    Events().SimulateRemoteUpdate(nlohmann::json::object());
    Frames(1);
    EXPECT_EQ(c->RemoteConfigData.CurrentLevelOrder, "1/2/3/4");
    Events().SimulateRemoteUpdate({{"level_order", "4/3/2/1"}});
    Frames(1);
    EXPECT_EQ(c->RemoteConfigData.CurrentLevelOrder, "4/3/2/1");
    EXPECT_EQ(gameSceneLoads, 1);
}

TEST_F(LoaderTest, AnOrderWithAControlCharacterOrFarTooLongIsTreatedAsNoValue) {
    RemoteConfigController* c = LoadControllerScene(true);
    struct Case {
        std::string order;
        const char* why;
    } cases[] = {
        {std::string("3/1\0/2/4", 8), "a control character (0x00) at byte 3"},
        {"3/1\n2/4", "a control character (0x0A) at byte 3"},
        {std::string(RemoteConfigController::kMaxLevelOrderBytes + 1, '1'), "bytes, more than"},
    };
    for (const Case& k : cases) {
        engine::Debug::ClearLines();
        Events().SimulateRemoteUpdate({{"level_order", k.order}});
        Frames(1);
        EXPECT_EQ(c->RemoteConfigData.CurrentLevelOrder, "1/2/3/4");
        ASSERT_EQ(engine::Debug::Lines().size(), 1u);
        const std::string& line = engine::Debug::Lines()[0];
        EXPECT_NE(line.find(k.why), std::string::npos) << line;
        EXPECT_EQ(line.find('\0'), std::string::npos);
    }
    EXPECT_EQ(gameSceneLoads, 1);
}

TEST_F(LoaderTest, ManyRegistrationsBeforeTheUpdateStillRequestTheGameSceneOnce) {
    LoadControllerScene(true, 5);
    Frames(10);
    EXPECT_EQ(Events().listenerCount(), 1u);
    Events().SimulateRemoteUpdate({{"level_order", "2/1/3/4"}});
    Frames(1);
    EXPECT_EQ(gameSceneLoads, 1);
    Frames(90);
    EXPECT_EQ(gameSceneLoads, 1);
}

TEST_F(LoaderTest, ASecondControllerRemovesItsOwnObjectAndKeepsTheFirstOnesRecord) {
    RemoteConfigController* first = LoadControllerScene(true);
    first->RemoteConfigData.CurrentLevelOrder = "2/1";
    engine::Ref<engine::Object> second = rt->Batch([] {
        engine::Object* o = engine::Object::Create("SecondController");
        o->AddComponent<RemoteConfigController>()->IsRemoveConfigActive = false;
        return o;
    });
    Frames(1);
    EXPECT_FALSE(second);  // destroyed (and freed by now)
    EXPECT_EQ(RemoteConfigController::Instance, first);
    EXPECT_EQ(first->RemoteConfigData.CurrentLevelOrder, "2/1");
    EXPECT_EQ(engine::Debug::CountPrefix("RemoteConfigController: only one instance may run"), 1);
    EXPECT_EQ(gameSceneLoads, 0);  // the second's "off" never reached anyone
}

// ---- the real loader scene: SdkManager and the local services ----

TEST_F(LoaderTest, StartUpStartsTheServicesAndReachesTheGameSceneAtTheEndOfTheFirstFrame) {
    {
        std::ofstream(dataDir + "/remote_config.json") << R"({"level_order": "3/1/2/4"})";
    }
    rt->RegisterScene({0, "LoaderScene", BuildLoaderScene});
    rt->LoadSceneNow(0);
    EXPECT_EQ(Events().initializeCount, 1);
    EXPECT_EQ(engine::Services::LocalProgression()->initializeCount, 1);
    EXPECT_EQ(engine::Services::LocalSocial()->initCount, 1);
    ASSERT_NE(RemoteConfigController::Instance, nullptr);
    EXPECT_TRUE(RemoteConfigController::Instance->IsRemoveConfigActive);

    Frames(1);
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(RemoteConfigController::Instance->RemoteConfigData.CurrentLevelOrder, "3/1/2/4");
    // The social SDK completed: notice, activation report, then the two switches.
    const engine::LocalSocialSdk& social = *engine::Services::LocalSocial();
    EXPECT_EQ(engine::Debug::Count("Social SDK initialised"), 1);
    EXPECT_EQ(social.activateAppCount, 1);
    EXPECT_TRUE(social.advertiserTrackingEnabled);
    EXPECT_TRUE(social.autoLogAppEventsEnabled);

    // The start-up scene again: the first two services start again, the social SDK
    // only hears the activation report; the new controller gives way to the first.
    RemoteConfigController* first = RemoteConfigController::Instance;
    rt->LoadSceneNow(0);
    EXPECT_EQ(Events().initializeCount, 2);
    EXPECT_EQ(engine::Services::LocalProgression()->initializeCount, 2);
    EXPECT_EQ(social.initCount, 1);
    EXPECT_EQ(social.activateAppCount, 2);
    EXPECT_EQ(RemoteConfigController::Instance, first);
}

TEST_F(LoaderTest, AFailedSocialSdkStartIsLoggedAndStillSetsTheSwitches) {
    engine::Services::LocalSocial()->failInit = true;
    rt->RegisterScene({0, "LoaderScene", BuildLoaderScene});
    rt->LoadSceneNow(0);
    Frames(1);
    const engine::LocalSocialSdk& social = *engine::Services::LocalSocial();
    EXPECT_EQ(engine::Debug::Count("Failed to initialise the social SDK"), 1);
    EXPECT_EQ(social.activateAppCount, 0);
    EXPECT_TRUE(social.advertiserTrackingEnabled);
    EXPECT_TRUE(social.autoLogAppEventsEnabled);
    // No remote_config.json: an update without values, the default order, the game scene.
    EXPECT_EQ(gameSceneLoads, 1);
    EXPECT_EQ(RemoteConfigController::Instance->RemoteConfigData.CurrentLevelOrder, "1/2/3/4");
}

}  // namespace
