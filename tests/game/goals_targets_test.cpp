// Targets: counting merges, completion and the reward pop-up, generated sets, restored
// and damaged saves, the goal-bar layout and its entrance.
#include <climits>

#include "persistence/SaveCodec.h"
#include "board/CoinInputManager.h"
#include "engine/render/render.h"
#include "engine/tween/tween.h"
#include "game_fixture.h"

namespace {

using Targets = GoalsTest;

TEST_F(Targets, MergeLowersEveryMatchingEntryByTheMergedCountAndTheDisplayCountsDown) {
    // Two entries of value 3 (possible in authored sets) and one of value 4.
    Play({Set({{3, 12}, {4, 10}, {3, 3}}, 1, 4)});
    ASSERT_EQ(targets->targetCoins.size(), 3u);

    // A cell of 5 coins merges: the merge code passes 5 − 1.
    targets->TargetCoinsChangeValue(3, 4, nullptr);
    EXPECT_EQ(Remaining(), (std::vector<float>{7, 10, 0}));  // 3 − 5 stops at 0
    Seconds(0.15f);
    const float mid = targets->targetCoins[0]->_mergeAmount;
    EXPECT_GT(mid, 7.0f);
    EXPECT_LT(mid, 12.0f);
    EXPECT_EQ(targets->targetCoins[0]->_mergeAmountText->text, goals::FormatFixed(mid, 0));

    // A second merge during the count-down goes on from the number shown and ends exact.
    targets->TargetCoinsChangeValue(3, 2, nullptr);
    EXPECT_EQ(Remaining(), (std::vector<float>{4, 10, 0}));
    Seconds(0.4f);
    EXPECT_EQ(Shown(), (std::vector<float>{4, 10, 0}));
    EXPECT_EQ(targets->targetCoins[0]->_mergeAmountText->text, "4");
    EXPECT_FALSE(Shown(targets->targetCoins[0]->_checkMark));
    // The finished entry shows its tick instead of its number, and its confetti played.
    TargetCoin* done = targets->targetCoins[2];
    EXPECT_TRUE(Shown(done->_checkMark));
    EXPECT_FALSE(Shown(done->_mergeAmountText->gameObject()));
    EXPECT_GE(done->_confetti->playCount(), 1);

    // Values no entry shows, and entries already done, change nothing.
    targets->TargetCoinsChangeValue(9, 4, nullptr);
    targets->TargetCoinsChangeValue(4, 0, nullptr);
    Seconds(0.4f);
    EXPECT_EQ(Remaining(), (std::vector<float>{4, 9, 0}));
    // The count-downs were saved as whole numbers.
    EXPECT_EQ(data->TargetCoinAmounts, (std::vector<int>{4, 9, 0}));
    EXPECT_FALSE(TargetManager::IsNextTargetAnimation);
}

TEST_F(Targets, CompletionRaisesTheIndexBeforeThePopUpAndContinuePaysFiftyOnce) {
    data->MaxCoinValueData = 0;
    Play({Set({{2, 3}, {3, 4}}, 1, 4), Set({{4, 5}}, 2, 5)});
    EXPECT_EQ(data->MinCoinValueData, 1);
    EXPECT_EQ(data->MaxCoinValueData, 4);
    // Both entries finish in the same frame: one sequence.
    targets->TargetCoinsChangeValue(2, 2, nullptr);
    targets->TargetCoinsChangeValue(3, 3, nullptr);
    Seconds(0.35f);
    EXPECT_TRUE(TargetManager::IsNextTargetAnimation);
    EXPECT_TRUE(Shown(targets->_completeBG));
    EXPECT_FALSE(Shown(targets->_popUp));
    EXPECT_EQ(data->CurrentTargetIndex, 0);

    // 0.5 s later: the record already points at the next set, then the pop-up opens.
    Seconds(0.5f);
    EXPECT_EQ(data->CurrentTargetIndex, 1);
    EXPECT_TRUE(data->TargetCoinAmounts.empty());
    EXPECT_EQ(data->MaxCoinValueData, 0);
    EXPECT_EQ(data->MinCoinValueData, 0);
    EXPECT_TRUE(Shown(targets->_popUp));
    EXPECT_FALSE(Shown(targets->_nextTargetButton));
    Seconds(2.5f);
    ASSERT_TRUE(Shown(targets->_nextTargetButton));
    EXPECT_NEAR(targets->_popUp->transform()->localScale().x, 17, 1e-3);
    EXPECT_NEAR(targets->_spiral->transform()->localScale().x, 0.5f, 1e-3);
    EXPECT_NEAR(targets->_cashSet->transform()->localScale().x, 0.052f, 1e-4);
    EXPECT_NEAR(targets->_nextTargetButton->transform()->localScale().x, 0.4455066f, 1e-4);

    // Two presses: one reward.
    const float before = money->SendCurrentMoney();
    targets->ContinueButton();
    targets->ContinueButton();
    EXPECT_EQ(data->CurrentMoney, static_cast<int>(before) + 50);  // counted while it flies
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), before + 50);
    EXPECT_EQ(data->CurrentMoney, static_cast<int>(before) + 50);
    EXPECT_FALSE(Shown(targets->_popUp));
    EXPECT_FALSE(Shown(targets->_completeBG));
    EXPECT_FALSE(Shown(targets->_spiral));
    EXPECT_FALSE(TargetManager::IsNextTargetAnimation);
    EXPECT_FALSE(targets->_isNexTarget);
    EXPECT_EQ(data->CurrentTargetIndex, 1);  // raised once
}

TEST_F(Targets, SetsAfterTheLastAuthoredOneAreGeneratedTwoValuesHigherEachTime) {
    std::vector<TargetHolder> authored;
    for (int i = 0; i < 5; ++i) authored.push_back(Set({{2 + i, 10}, {3 + i, 5}}, 1, 3 + i));
    authored.push_back(Set({{7, 12}, {8, 8}, {9, 6}}, 4, 8));  // set 5 ends with value 9
    Play(authored, 6);
    ASSERT_EQ(targets->TargetHolders.size(), 7u);
    ASSERT_EQ(data->TargetHoldersData.size(), 7u);
    for (int round = 0; round < 20; ++round) {
        const int index = 6 + round;
        const int b = 9 + 2 * round;
        const TargetHolder& h = targets->TargetHolders[static_cast<size_t>(index)];
        ASSERT_EQ(h.Targets.size(), 5u);
        const int values[] = {b - 2, b - 1, b, b + 1, b + 2};
        for (size_t k = 0; k < 5; ++k) {
            EXPECT_EQ(h.Targets[k].CoinValue, values[k]);
            const int lo = k < 3 ? 10 : 4, hi = k < 3 ? 14 : 6;
            EXPECT_GE(h.Targets[k].CoinAmount, lo);
            EXPECT_LE(h.Targets[k].CoinAmount, hi);
        }
        EXPECT_EQ(h.LevelCoinMinValue, b - 4);
        EXPECT_EQ(h.LevelCoinMaxValue, b);
        EXPECT_EQ(data->TargetHoldersData[static_cast<size_t>(index)], h);
        EXPECT_EQ(targets->SendTheCurrentTarget(), h);
        ASSERT_EQ(targets->targetCoins.size(), 5u);
        EXPECT_EQ(targets->targetCoins[4]->SendMyValue(), b + 2);
        // The next stage: the save moves on and the board builds the next set.
        data->CurrentTargetIndex = index + 1;
        data->MaxCoinValueData = 0;
        targets->SetDataTarget();
        targets->SetTarget();
    }
    // The first generated set fixed the coin range 5..9 when it was chosen.
    EXPECT_EQ(targets->TargetHolders[6].LevelCoinMinValue, 5);
    EXPECT_EQ(targets->TargetHolders[6].LevelCoinMaxValue, 9);
}

TEST_F(Targets, ASavedListReplacesTheAuthoredSetsAndARestoredStageResumes) {
    data->TargetHoldersData = {Set({{5, 9}, {6, 9}, {7, 9}}, 3, 6)};
    data->TargetCoinAmounts = {0, 3, 8};
    data->MaxCoinValueData = 7;  // raised by the board before the game was closed
    data->MinCoinValueData = 4;
    Play({Set({{2, 10}}, 1, 3)});
    ASSERT_EQ(targets->TargetHolders.size(), 1u);
    EXPECT_EQ(targets->TargetHolders[0].Targets[0].CoinValue, 5);
    EXPECT_EQ(Remaining(), (std::vector<float>{0, 3, 8}));
    EXPECT_TRUE(Shown(targets->targetCoins[0]->_checkMark));
    EXPECT_FALSE(Shown(targets->targetCoins[1]->_checkMark));
    EXPECT_EQ(targets->targetCoins[2]->_mergeAmountText->text, "8");
    EXPECT_EQ(data->MaxCoinValueData, 7);  // a range already set stays
    EXPECT_EQ(data->MinCoinValueData, 4);
}

TEST_F(Targets, SavedAmountsThatDoNotMatchTheSetAreCutOrFilledWithFullAmounts) {
    struct Case {
        std::vector<int> saved;
        std::vector<float> shown;
    } cases[] = {
        {{0, 3}, {0, 3, 9}},           // missing: full amount
        {{1, 2, 3, 4, 5}, {1, 2, 3}},  // extra: ignored
        {{-4, 99, 2}, {0, 7, 2}},      // outside the target's range: clamped
    };
    for (const Case& c : cases) {
        engine::Debug::ClearLines();
        data->TargetHoldersData.clear();
        data->TargetCoinAmounts = c.saved;
        Play({Set({{2, 5}, {3, 7}, {4, 9}}, 1, 4)});
        EXPECT_EQ(Remaining(), c.shown) << c.saved.size() << " saved amounts";
        EXPECT_GE(engine::Debug::CountPrefix("TargetManager: "), 1);
    }
}

TEST_F(Targets, AnIndexFarPastTheSavedSetsIsGeneratedFromTheLastSet) {
    data->TargetHoldersData = {Set({{2, 10}}, 1, 3), Set({{3, 10}, {6, 5}}, 2, 5)};
    Play({}, 9);  // two sets saved; the next one would be index 2
    EXPECT_EQ(engine::Debug::CountPrefix("TargetManager: target index 9 is past the 2 saved target sets"), 1);
    ASSERT_EQ(targets->TargetHolders.size(), 3u);
    const TargetHolder& h = targets->SendTheCurrentTarget();
    ASSERT_EQ(h.Targets.size(), 5u);
    EXPECT_EQ(h.Targets.front().CoinValue, 4);  // b = 6, the last set's last target
    EXPECT_EQ(h.Targets.back().CoinValue, 8);
    EXPECT_EQ(targets->targetCoins.size(), 5u);
    EXPECT_EQ(data->CurrentTargetIndex, 9);  // the player's progress is kept
}

TEST_F(Targets, GeneratedSetsAtTheIntLimitsStayThereAndTheSavedListStopsAtItsCap) {
    // Values at the int limits (no save or level holds them: those are refused
    // on reading) still give sets without overflow.
    data->TargetHoldersData = {Set({{2, 10}, {INT_MAX, 5}}, 1, 3)};
    Play({}, 1);
    const TargetHolder& h = targets->SendTheCurrentTarget();
    ASSERT_EQ(h.Targets.size(), 5u);
    EXPECT_EQ(h.Targets.back().CoinValue, INT_MAX);
    EXPECT_EQ(h.Targets.front().CoinValue, INT_MAX - 2);
    targets->targetCoins.front()->DecreaseAmount(INT_MAX);
    Seconds(2);
    EXPECT_LE(targets->targetCoins.front()->_mergeAmount, 0);

    // A save at the reader's cap keeps playing new sets without outgrowing it.
    std::vector<TargetHolder> full(save_codec::kMaxEntries, Set({{2, 10}, {3, 5}}, 1, 3));
    data->TargetHoldersData = full;
    data->TargetCoinAmounts.clear();
    Play({}, static_cast<int>(save_codec::kMaxEntries));
    EXPECT_EQ(data->TargetHoldersData.size(), save_codec::kMaxEntries);
    EXPECT_EQ(targets->SendTheCurrentTarget().Targets.back().CoinValue, 5);
}

TEST_F(Targets, EntriesAreCentredOnTheRowAndTheBarReturnsToTheirPool) {
    Play({Set({{2, 5}, {3, 5}, {4, 5}}, 1, 4)});
    ASSERT_EQ(targets->targetCoins.size(), 3u);
    const float xs[] = {-17, 0, 17};
    for (size_t i = 0; i < 3; ++i) {
        engine::Transform* t = targets->targetCoins[i]->transform();
        EXPECT_EQ(t->parent(), targets->_testParent);
        EXPECT_NEAR(t->localPosition().x, xs[i], 1e-3);
        EXPECT_NEAR(t->localPosition().y, 0, 1e-3);
        EXPECT_NEAR(t->localScale().x, 0.1666667f, 1e-6);
    }
    // On screen: equal spacing, symmetric about the bar's centre.
    Frames(1);
    const float c = targets->_goalBackground->GetComponent<engine::RectTransform>()->ScreenCenter().x;
    const float a = targets->targetCoins[0]->gameObject()->GetComponent<engine::RectTransform>()->ScreenCenter().x;
    const float m = targets->targetCoins[1]->gameObject()->GetComponent<engine::RectTransform>()->ScreenCenter().x;
    const float z = targets->targetCoins[2]->gameObject()->GetComponent<engine::RectTransform>()->ScreenCenter().x;
    EXPECT_NEAR(m, c, 0.5f);
    EXPECT_NEAR(m - a, z - m, 0.5f);
    EXPECT_GT(z - m, 50);

    const int idle = pool->IdleCount(TargetCoin::kPoolName);
    targets->ClearPreviousTargets();
    EXPECT_TRUE(targets->targetCoins.empty());
    EXPECT_EQ(pool->IdleCount(TargetCoin::kPoolName), idle + 3);
}

TEST_F(Targets, ARisingCoinRangeCompletesTheEntriesBelowItWithinTheCountDown) {
    Play({Set({{2, 12}, {3, 12}, {5, 4}}, 2, 5)});
    data->MinCoinValueData = 3;
    targets->RemoveMinCoinValueTargets();
    Seconds(0.35f);
    EXPECT_EQ(Shown(), (std::vector<float>{0, 12, 4}));
    EXPECT_TRUE(Shown(targets->targetCoins[0]->_checkMark));
}

TEST_F(Targets, TheGoalBarEntersOnlyOnceTheTutorialIsDone) {
    engine::Object* input = nullptr;
    rt->Batch([&] {
        input = engine::Object::Create("Input");
        input->AddComponent<CoinInputManager>();
    });
    Frames(1);
    ASSERT_TRUE(CoinInputManager::Instance);
    engine::Object* bar = targets->_goalBackground;
    const engine::Vec3 rest = targets->_goalBasePos->position();

    data->DoneTutorial = false;
    targets->LevelStartTargetGoalAnimation();
    EXPECT_FALSE(CoinInputManager::Instance->_ignoreRaycast);
    EXPECT_FALSE(Shown(targets->_goalAnimBackground));

    data->DoneTutorial = true;
    targets->LevelStartTargetGoalAnimation();
    EXPECT_TRUE(CoinInputManager::Instance->_ignoreRaycast);
    EXPECT_TRUE(Shown(targets->_goalAnimBackground));
    Seconds(0.45f);  // at the centre of the screen
    EXPECT_NEAR(bar->transform()->position().x, targets->_goalMid->position().x, 1);
    EXPECT_NEAR(bar->transform()->position().y, targets->_goalMid->position().y, 1);
    Seconds(1.05f);  // pulsed 8 -> 7; the move back is scheduled and input is open again
    EXPECT_FALSE(CoinInputManager::Instance->_ignoreRaycast);
    EXPECT_TRUE(Shown(targets->_goalAnimBackground));  // until the move starts after 0.3 s
    Seconds(0.8f);
    EXPECT_FALSE(Shown(targets->_goalAnimBackground));
    EXPECT_NEAR(bar->transform()->localScale().x, 7, 1e-3);
    EXPECT_NEAR(bar->transform()->position().x, rest.x, 1);
    EXPECT_NEAR(bar->transform()->position().y, rest.y, 1);
}

}  // namespace
