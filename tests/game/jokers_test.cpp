// The hammer and the plus-one on the real game scene: arming by money, the rings,
// the flight, the effect, the price and the cancel.
#include <algorithm>

#include "board/CoinController.h"
#include "board/GridDataSaver.h"
#include "engine/services/services.h"
#include "game_fixture.h"
#include "ui/UIManager.h"

namespace {

// Builds on the scene set up by JokerSceneTest, so each test starts in PLAYING with the debug
// lines already cleared. The tests set the money, arm a joker with Click, feed it a cell with Tap,
// then step time and compare the money, rings, input flags and journal.
class JokersTest : public JokerSceneTest {
protected:
    /// Seconds from the tap on a ringed cell until the picture has shrunk away
    /// (0.5 s flight, 0.2 s shrink), with a few frames' margin.
    static constexpr float kFlight = 0.8f;

    // Read from the live save data, so the stacks are placed relative to the current limit:
    // TopValue() - 1 still gets a ring, TopValue() does not.
    int TopValue() const { return Data()->MaxCoinValueData; }
    // Matches whole lines exactly, so a line that merely contains the text is not counted.
    static int CountLines(const std::string& line) {
        const auto& lines = engine::Debug::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // Entries without a name read as "" and are skipped. The matches are copied, so the result
    // does not change when the journal grows.
    static std::vector<nlohmann::json> BoosterEvents() {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& e : engine::Services::Journal().Entries())
            if (e.value("name", "") == "BoosterBuy") out.push_back(e);
        return out;
    }
};

TEST_F(JokersTest, ArmsOnlyWhenTheMoneyCoversThePrice) {
    struct Case {
        float money;
        bool arms;
    };
    for (Case c : {Case{99, false}, Case{100, true}}) {
        SCOPED_TRACE(c.money);
        Data()->JokerBuyPrice = 100;
        SetMoney(c.money);
        EXPECT_EQ(Shown(Hammer()->_enabledSprite), c.arms);
        EXPECT_EQ(Shown(Hammer()->_disabledSprite), !c.arms);

        Click(goals::kHammerJokerName);
        EXPECT_EQ(Jokers()->CurrentJoker == Hammer(), c.arms);
        EXPECT_EQ(CoinInputManager::FunctionalClick, c.arms);
        EXPECT_EQ(ShownByName(goals::kHammerJokerCrossName), c.arms);
        EXPECT_EQ(Shown(Jokers()->_hammerObject), c.arms);
        // Short of money: the button shakes where it shows, the counter pulses and
        // a line says why.
        EXPECT_EQ(engine::tween::IsTweening(Hammer()->transform()), !c.arms);
        EXPECT_EQ(engine::tween::IsTweening(MoneyManager::Instance->transform()), !c.arms);
        EXPECT_EQ(Jokers()->ShownMessage(), c.arms ? "" : "Not enough money: 100 needed");
        float shake = 0;
        auto* rect = Hammer()->gameObject()->GetComponent<engine::RectTransform>();
        for (int f = 0; f < 10; ++f, Frames(1))
            shake = std::max(shake, glm::length(rect->anchoredPosition - Hammer()->_initialPos->anchoredPosition));
        EXPECT_EQ(shake >= 8, !c.arms) << "the shake's largest step, canvas units: " << shake;
        EXPECT_EQ(Money(), c.money);
        if (c.arms) Click(goals::kHammerJokerCrossName);
        Seconds(1.2f);
    }
}

TEST_F(JokersTest, ArmedJokerRingsOnlyCellsBelowTheTopValueAndHidesTheMergeMarkers) {
    PaintDistinct();
    GridCell* low = Cell(1, 1);
    GridCell* top = Cell(1, 3);
    GridCell* merging = Cell(3, 3);
    Fill(low, TopValue() - 1, 1);
    Fill(top, TopValue(), 1);
    Fill(merging, TopValue() - 1, 3);
    GridCell* merge = merging;
    auto mergeRing = [merge] { return merge->MyMergeController->_mergeDotCircle->activeSelf(); };
    ASSERT_TRUE(mergeRing());
    SetMoney(500);

    Click(goals::kHammerJokerName);
    EXPECT_TRUE(RingShown(low));
    EXPECT_TRUE(RingShown(merging));
    EXPECT_FALSE(RingShown(top));
    EXPECT_FALSE(RingShown(Cell(0, 0)));  // distinct values lie above the range
    EXPECT_FALSE(mergeRing());

    // The top-value cell: the log line and a line that says why; the joker stays armed.
    Tap(top);
    EXPECT_EQ(CountLines("JOKER KULLANAMAZSIN"), 1);
    EXPECT_EQ(Jokers()->ShownMessage(), "Hammer works only on coins below " + std::to_string(TopValue()));
    EXPECT_EQ(Jokers()->CurrentJoker, Hammer());
    EXPECT_TRUE(CoinInputManager::FunctionalClick);
    EXPECT_EQ(top->MyCoins.size(), 1u);
    Seconds(kFlight);
    EXPECT_EQ(Money(), 500);

    // A ringed cell then takes it.
    Tap(low);
    EXPECT_EQ(Jokers()->CurrentJoker, nullptr);
    EXPECT_FALSE(RingShown(merging));
    Seconds(kFlight);
    EXPECT_EQ(Money(), 400);
    EXPECT_TRUE(mergeRing());
    EXPECT_EQ(CountLines("JOKER KULLANAMAZSIN"), 1);
}

// +1 on a coin at the top value: still armed, and told why, until a ringed cell or
// the cross; the line goes by itself.
TEST_F(JokersTest, PlusOneOnTheTopValueSaysWhyAndStaysArmed) {
    PaintDistinct();
    GridCell* top = Cell(2, 2);
    Fill(top, TopValue(), 2);
    SetMoney(500);
    Click(goals::kPlusOneJokerName);
    Tap(top);
    EXPECT_EQ(Jokers()->CurrentJoker, PlusOne());
    EXPECT_EQ(Jokers()->ShownMessage(), "+1 works only on coins below " + std::to_string(TopValue()));
    EXPECT_EQ(top->Value(), TopValue());
    Seconds(JokerManager::kMessageSeconds + 0.1f);
    EXPECT_EQ(Jokers()->ShownMessage(), "");
    EXPECT_EQ(Jokers()->CurrentJoker, PlusOne()) << "still armed";
    Click(goals::kPlusOneJokerCrossName);
    EXPECT_EQ(Money(), 500);
}

TEST_F(JokersTest, HammerEmptiesTheCellChargesOnceAndFreesTheJokersOnlyAfterTheRefill) {
    PaintDistinct();
    GridCell* cell = Cell(2, 2);
    GridCell* above = Cell(3, 2);
    Fill(cell, TopValue() - 1, 4);
    // Taken before the hammer lands, because the column moves down afterwards and this is the
    // value expected in the emptied cell.
    const int aboveValue = above->Value();
    SetMoney(250);
    Click(goals::kHammerJokerName);
    Tap(cell);
    EXPECT_TRUE(CoinInputManager::Instance->_ignoreRaycast);  // input off during the flight

    // Frame by frame: when the cell empties, the price goes at the same frame.
    int emptiedAt = -1, refilledAt = -1;
    // Ends at the refill or after 60 frames, so a joker that never lands fails the asserts below
    // instead of hanging.
    for (int f = 0; f < 60 && refilledAt < 0; ++f) {
        Frames(1);
        if (emptiedAt < 0 && cell->MyCoins.empty()) {
            emptiedAt = f;
            EXPECT_EQ(Money(), 150);
            EXPECT_FALSE(CoinInputManager::FunctionalClick);
            EXPECT_FALSE(Shown(Jokers()->CurrentJokerObject));
        }
        // Runs after the landing check, so the landing frame itself is exempt and each earlier
        // frame must still show the full 250.
        if (emptiedAt < 0) {
            EXPECT_EQ(Money(), 250) << "charged before landing, frame " << f;
        }
        if (emptiedAt >= 0 && !cell->MyCoins.empty()) refilledAt = f;
    }
    ASSERT_GE(emptiedAt, 0);
    ASSERT_GE(refilledAt, 0);
    // At 30 frames per second 0.3 s is 9 frames, and the tolerance of 2.5 frames accepts a gap of
    // 7 to 11.
    EXPECT_NEAR((refilledAt - emptiedAt) * kFrame, 0.3f, 2.5f * kFrame);
    EXPECT_EQ(cell->Value(), aboveValue);  // the column above fell in

    // The refill has not completed: a joker cannot be armed yet.
    EXPECT_FALSE(Jokers()->IsUsableJoker);
    // The 150 left would cover the price of 100, so this refusal comes from the unfinished refill
    // and not from the money.
    Click(goals::kPlusOneJokerName);
    EXPECT_EQ(Jokers()->CurrentJoker, nullptr);
    Seconds(Data()->CoinMoveSpeed + 0.1f);
    EXPECT_TRUE(Jokers()->IsUsableJoker);
    EXPECT_FALSE(CoinInputManager::Instance->_ignoreRaycast);
    Click(goals::kPlusOneJokerName);
    EXPECT_EQ(Jokers()->CurrentJoker, PlusOne());
    EXPECT_EQ(Money(), 150);

    const auto events = BoosterEvents();
    ASSERT_EQ(events.size(), 1u);
    // rfind with position 0 returns 0 only when the text starts with the prefix; whatever follows
    // these fields is left open.
    EXPECT_EQ(events[0]["value"].get<std::string>().rfind("Type=Hammer;HammerCount=1;PlusOneCount=0;", 0), 0u);
}

TEST_F(JokersTest, PlusOneRaisesEveryCoinOfTheCellAndSavesTheBoard) {
    PaintDistinct();
    GridCell* cell = Cell(2, 1);
    Fill(cell, 3, 2);
    ASSERT_LT(3, TopValue());
    // Stores the board while the cell still holds 3, so the 4 found in the snapshot later must
    // come from a save made after the joker was used.
    GridDataSaver::SaveOnStageGridData();
    // Exactly one price, which leaves 0 and makes both buttons unaffordable at the end.
    SetMoney(100);
    Click(goals::kPlusOneJokerName);
    Tap(cell);
    Seconds(kFlight);

    ASSERT_EQ(cell->MyCoins.size(), 2u);
    for (Coin* coin : cell->MyCoins) EXPECT_EQ(coin->SendMyValue(), 4);
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Jokers()->IsUsableJoker);
    EXPECT_FALSE(CoinInputManager::FunctionalClick);
    EXPECT_FALSE(CoinInputManager::Instance->_ignoreRaycast);
    // The snapshot holds the raised cell (column-major index).
    const size_t index = static_cast<size_t>(cell->myXindex * GridManager::Instance->RowCount() + cell->Row());
    ASSERT_LT(index, Data()->GridData.size());
    EXPECT_EQ(Data()->GridData[index], (GridData{4, 2, false}));
    // Both buttons now show the disabled look.
    EXPECT_TRUE(Shown(Hammer()->_disabledSprite));
    EXPECT_TRUE(Shown(PlusOne()->_disabledSprite));
    const auto events = BoosterEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["value"].get<std::string>().rfind("Type=PlusOne;HammerCount=0;PlusOneCount=1;", 0), 0u);
}

TEST_F(JokersTest, TheCrossCancelsForFreeAndTheBoardTakesPathsAgain) {
    PaintDistinct();
    GridCell* merging = Cell(3, 3);
    Fill(merging, TopValue() - 1, 3);
    SetMoney(100);
    Click(goals::kPlusOneJokerName);
    ASSERT_EQ(Jokers()->CurrentJoker, PlusOne());
    Click(goals::kPlusOneJokerCrossName);

    EXPECT_EQ(Jokers()->CurrentJoker, nullptr);
    EXPECT_TRUE(Jokers()->IsUsableJoker);
    EXPECT_FALSE(CoinInputManager::FunctionalClick);
    EXPECT_FALSE(RingShown(merging));
    EXPECT_TRUE(merging->MyMergeController->_mergeDotCircle->activeSelf());
    EXPECT_FALSE(ShownByName(goals::kPlusOneJokerCrossName));
    EXPECT_FALSE(Shown(Jokers()->_plusOneObject));
    // Longer than kFlight, so a charge or effect that survived the cancel would have shown by now.
    Seconds(1.5f);
    EXPECT_EQ(Money(), 100);
    EXPECT_EQ(merging->Value(), TopValue() - 1);
    EXPECT_TRUE(BoosterEvents().empty());
    // A press on a coin starts a path again instead of feeding a joker.
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(merging->MyCoins.back()->transform()->position());
    Press({s.x, s.y});
    // Must stop the test on failure, since the next line indexes the first element.
    ASSERT_EQ(CoinController::Instance->_selectedGridCells.size(), 1u);
    EXPECT_EQ(CoinController::Instance->_selectedGridCells[0], merging);
    Release();
}

TEST_F(JokersTest, ALevelRebuiltDuringTheFlightAppliesAndChargesNothing) {
    PaintDistinct();
    GridCell* cell = Cell(2, 2);
    Fill(cell, TopValue() - 1, 2);
    SetMoney(100);
    Click(goals::kHammerJokerName);
    Tap(cell);
    // The reload button stays live while the picture flies.
    Click("ReloadButton");
    // Outlasts the flight by a second, so a landing that still applied to the rebuilt board would
    // show in the money or the journal.
    Seconds(kFlight + 1.0f);
    EXPECT_EQ(Money(), 100);
    EXPECT_FALSE(CoinInputManager::FunctionalClick);
    EXPECT_TRUE(Jokers()->IsUsableJoker);
    EXPECT_TRUE(BoosterEvents().empty());
    Seconds(1.0f);
    // Arming again shows that the interrupted flight did not leave the jokers locked.
    Click(goals::kHammerJokerName);
    EXPECT_EQ(Jokers()->CurrentJoker, Hammer());
}

}  // namespace

namespace {

TEST_F(JokersTest, TesterResetCancelsAnArmedJoker) {
    SetMoney(500);
    Click(goals::kHammerJokerName);
    ASSERT_TRUE(CoinInputManager::FunctionalClick);
    // Calls the handler directly while the joker is armed but has no target, unlike the reload
    // during a flight above.
    rt->FindObjectOfType<UIManager>()->MYOnReloadButtonClicked();
    Seconds(1);
    EXPECT_FALSE(CoinInputManager::FunctionalClick);
    EXPECT_TRUE(Jokers()->IsUsableJoker);
    EXPECT_FALSE(ShownByName(goals::kHammerJokerCrossName));
}

}  // namespace
