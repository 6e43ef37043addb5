// The loader and game scenes put together: first launch, second launch,
// development and release builds, the flow dump keys.
#include <filesystem>

#include "engine/scene/object.h"
#include "game_fixture.h"
#include "game/scenes/GameSetup.h"
#include "persistence/GlobalVariables.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveTransfer.h"
#include "scenes/CoreScene.h"

class GameSceneTest : public GameTestBase {
protected:
    void Launch(bool development) {
        this->development = development;
        MakeRuntime();
        RegisterGameScenes(*rt);
        rt->LoadSceneNow(0);
        Frames(3);  // loader frame, then the game scene's first frames
    }
    nlohmann::json Dump() {
        nlohmann::json j;
        core::DumpCoreState(j);
        return j;
    }
    static bool Shown(const char* name) {
        engine::Object* o = nullptr;
        for (engine::Object* x : engine::Runtime::Current().objects())
            if (x->name() == name) o = x;
        return o && o->activeSelf();
    }
};

TEST_F(GameSceneTest, FirstLaunchCreatesTheSaveAndEntersTheMainMenu) {
    Launch(false);
    EXPECT_EQ(rt->activeSceneName(), "GameScene");
    EXPECT_EQ(rt->activeSceneIndex(), 1);
    EXPECT_EQ(LoadErrors(), 1);
    EXPECT_TRUE(std::filesystem::exists(DataFile("GameData.corv")));
    ASSERT_TRUE(GlobalVariables::GameData);
    // The record written at once holds the fresh values (the level manager
    // sets its level number in memory afterwards).
    auto saved = nlohmann::json::parse(save_transfer::ExportSave(dataDir).output);
    EXPECT_EQ(saved["LevelNumber"], 0);
    EXPECT_EQ(saved["MyGameData"], nlohmann::json::parse(save_codec::ShortestFloats(MyGameData().ToJson()).dump()));
    EXPECT_EQ(Dump()["state"], "MAIN_MENU");
    EXPECT_TRUE(Shown(core::kMainMenuScreenName));
    EXPECT_FALSE(Shown(core::kPlayingScreenName));
    EXPECT_FALSE(Shown(core::kLevelCompleteScreenName));
    EXPECT_FALSE(Shown(core::kLevelFailScreenName));
    // No debug keys in a player's build.
    Keys({"F"});
    EXPECT_EQ(Dump()["state"], "MAIN_MENU");
    EXPECT_EQ(rt->Find(core::kDebugLogicName), nullptr);

    engine::Debug::ClearLines();
    Launch(false);
    EXPECT_EQ(LoadErrors(), 0);
}

TEST_F(GameSceneTest, DevelopmentBuildHasTheDebugKeys) {
    Launch(true);
    Keys({"W"});
    EXPECT_EQ(Dump()["state"], "LEVEL_COMPLETE");
    EXPECT_EQ(Dump()["prevState"], "MAIN_MENU");
    EXPECT_TRUE(Shown(core::kLevelCompleteScreenName));
    EXPECT_EQ(engine::Debug::Count("Player level complete state"), 1);
    Keys({"B"});
    EXPECT_EQ(Dump()["state"], "PLAYING");
    EXPECT_EQ(Dump()["prevState"], "LEVEL_COMPLETE");
    // R resets the scene through the level manager: PLAYING again, reset listeners called.
    Keys({"F"});
    Keys({"R"});
    EXPECT_EQ(Dump()["state"], "PLAYING");
    EXPECT_EQ(engine::Debug::Count("Player is being Resetting"), 1);
    // N moves to the next level, which is saved before it loads.
    const int level = GlobalVariables::GameData->LevelNumber;
    Keys({"N"});
    EXPECT_EQ(GlobalVariables::GameData->LevelNumber, level + 1);
    SaveLoadController::WaitForSaves();
    auto saved = nlohmann::json::parse(save_transfer::ExportSave(dataDir).output);
    EXPECT_EQ(saved["LevelNumber"], level + 1);
    EXPECT_EQ(engine::Debug::Count("Player is being Resetting"), 2);
}
