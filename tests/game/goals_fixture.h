// A small world for the goals tests: a runtime on the source assets with its own data
// folder, a fresh save record (tutorial done), the object pool and the real HUD
// (goal bar, pop-up, money counter, screens, tester panel) — no board, no state machine.
#pragma once

#include <memory>
#include <vector>

#include "game_fixture.h"
#include "goals/GoalsText.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "persistence/SettingsData.h"
#include "scenes/BoardTemplates.h"
#include "scenes/UiScene.h"

class GoalsTest : public GameTestBase {
protected:
    MyObjectPool* pool = nullptr;
    TargetManager* targets = nullptr;
    MoneyManager* money = nullptr;
    MyGameData* data = nullptr;

    void SetUp() override {
        BeginTest("coinstack-goals");
        engine::Debug::ClearLines();
        MakeRuntime();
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
            ui::BuildUiObjects();
        });
        targets = TargetManager::Instance;
        money = MoneyManager::Instance;
        Frames(1);
    }

    /// Runs before the scene is built (a test may change the record first).
    virtual void BeforeBuild() {}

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
    using GameTestBase::Shown;
};
