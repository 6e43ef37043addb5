// A small world for the goals tests: a runtime on the source assets with its own data
// folder, a fresh save record (tutorial done), the object pool and the real HUD
// (goal bar, pop-up, money counter, screens, tester panel) — no board, no state machine.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "board/Coin.h"
#include "board/MyObjectPool.h"
#include "core/StaticState.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "goals/GoalsText.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/GameData.h"
#include "persistence/GlobalVariables.h"
#include "persistence/MyGameData.h"
#include "persistence/SettingsData.h"
#include "scenes/BoardTemplates.h"
#include "scenes/HudScene.h"

class GoalsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    std::unique_ptr<engine::Runtime> rt;
    MyObjectPool* pool = nullptr;
    TargetManager* targets = nullptr;
    MoneyManager* money = nullptr;
    MyGameData* data = nullptr;
    std::string dataDir;

    void SetUp() override {
        ResetGameStatics();
        engine::Debug::SetEcho(false);
        engine::Debug::ClearLines();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = (std::filesystem::temp_directory_path() /
                   ("coinstack-goals-" + std::string(info->test_suite_name()) + "-" + info->name()))
                      .string();
        std::filesystem::remove_all(dataDir);
        engine::RuntimeOptions opts;
        opts.assetsDir = COINSTACK_SOURCE_ASSETS;
        opts.dataDir = dataDir;
        rt = std::make_unique<engine::Runtime>(opts);
        auto game = std::make_shared<GameData>();
        game->MyGameData = std::make_shared<MyGameData>();
        game->Settings = std::make_shared<SettingsData>();
        game->Settings->Vibration = true;
        GlobalVariables::GameData = game;
        data = game->MyGameData.get();
        data->DoneTutorial = true;
        BeforeBuild();
        rt->Batch([this] {
            engine::Object* b = engine::Object::Create("Pool");
            pool = b->AddComponent<MyObjectPool>();
            pool->_count = 10;
            pool->AddKind(Coin::kPoolName, [] { return board::MakeCoin(); });
            hud::BuildHudObjects();
        });
        targets = TargetManager::Instance;
        money = MoneyManager::Instance;
        Frames(1);
    }

    /// Runs before the scene is built (a test may change the record first).
    virtual void BeforeBuild() {}

    void TearDown() override {
        rt.reset();
        GlobalVariables::Reset();
        ResetGameStatics();
        std::filesystem::remove_all(dataDir);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(kFrame);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::ceil(s / kFrame - 1e-4f))); }

    static TargetHolder Set(std::vector<TargetValues> t, int min, int max) {
        TargetHolder h;
        h.Targets = std::move(t);
        h.LevelCoinMinValue = min;
        h.LevelCoinMaxValue = max;
        return h;
    }

    /// Plays `sets` (as authored) at target index `index`: reconcile, choose, fill the bar.
    void Play(std::vector<TargetHolder> sets, int index = 0) {
        targets->TargetHolders = std::move(sets);
        data->CurrentTargetIndex = index;
        targets->SetDataTarget();
        targets->SetTarget();
    }

    std::vector<float> Remaining() const {
        std::vector<float> r;
        for (TargetCoin* e : targets->targetCoins) r.push_back(e->_tempMergeAmount);
        return r;
    }
    std::vector<float> Shown() const {
        std::vector<float> r;
        for (TargetCoin* e : targets->targetCoins) r.push_back(e->_mergeAmount);
        return r;
    }
    static bool Shown(const engine::Object* o) { return o && o->activeInHierarchy(); }
};
