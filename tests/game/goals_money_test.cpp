// Money: the start-up load, the counter's count-up and abbreviations, the flying cash,
// spending, the tester reset and the no-money pulse.
#include "game_fixture.h"

namespace {

using Money = GoalsTest;

TEST_F(Money, AbbreviationTable) {
    struct Case {
        float amount;
        bool decimal, onAll;
        const char* text;
    } cases[] = {
        {0, false, true, "0"},
        {999, false, true, "999"},
        {1000, false, true, "1.0K"},
        {1500, false, true, "1.5K"},
        {999999, false, true, "1000.0K"},
        {1000000, false, true, "1.0M"},
        {2500000000.0f, false, true, "2.5B"},
        {1e12f, false, true, "1000.0B"},  // the T row starts strictly above 1e12
        {1.5e12f, false, true, "1.5T"},
        {4.5f, false, true, "5"},          // halves round away from zero
        {12.34f, true, true, "12.3"},
        {1500, false, false, "2K"},
        {-20, false, true, "-20"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(money->ParseMoney(c.amount, c.decimal, false, c.onAll), c.text) << c.amount;
}

class MoneyFromSave : public GoalsTest {
protected:
    int saved = 0;
    void BeforeBuild() override {
        data->CurrentMoney = saved;
        data->StartGameMoney = 50;
    }
};

class MoneySaved1500 : public MoneyFromSave {
protected:
    void SetUp() override {
        saved = 1500;
        MoneyFromSave::SetUp();
    }
};

TEST_F(MoneySaved1500, TheCounterCountsUpFromZeroToTheSavedAmountInASecondFraction) {
    // Frame 1 started the count; halfway the counter shows an amount in between.
    Seconds(0.25f);
    const float shown = money->_targetMoney;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 1500);
    EXPECT_EQ(money->_coinAmountText->text, money->ParseMoney(shown, false, false, true));
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 1500);
    EXPECT_EQ(money->_coinAmountText->text, "1.5K");

    // A price of 100 of 180: the counter counts down over a whole second.
    money->SetMoney(180);
    money->RemoveMoney(100);
    EXPECT_EQ(data->CurrentMoney, 80);
    Seconds(0.6f);
    EXPECT_GT(money->_targetMoney, 80);
    Seconds(0.45f);
    EXPECT_EQ(money->_coinAmountText->text, "80");
}

class MoneySavedMinusOne : public MoneyFromSave {
protected:
    void SetUp() override {
        saved = -1;
        MoneyFromSave::SetUp();
    }
};

TEST_F(MoneySavedMinusOne, StartsWithTheStartMoney) {
    Seconds(0.7f);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 50);
    EXPECT_EQ(data->CurrentMoney, 50);
    EXPECT_EQ(money->_coinAmountText->text, "50");
}

TEST_F(Money, TenPiecesFlyAndTheAmountArrivesOnceWithTheFirst) {
    Seconds(0.7f);
    auto flying = [this] {
        int n = 0;
        for (engine::Object* o : rt->objects())
            if (o->name() == "Cash" && o->activeInHierarchy()) ++n;
        return n;
    };
    money->AddMoneyWithAnimation({300, 900, 0}, 8);
    money->AddMoneyWithAnimation({700, 900, 0}, 6);  // two merges finishing together
    EXPECT_EQ(flying(), 20);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 0);
    EXPECT_EQ(data->CurrentMoney, 14);  // a game closed now keeps the money in the air
    // Each piece bursts out (0.3 s), waits 0.3 s and flies 0.7..1 s: none is home before 1.3 s.
    Seconds(1.25f);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 0);
    Seconds(0.45f);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 14);
    EXPECT_EQ(data->CurrentMoney, 14);
    EXPECT_FLOAT_EQ(money->MoneyInFlight(), 0);
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 14);  // the other 18 pieces only go home
    EXPECT_EQ(money->_coinAmountText->text, "14");
    EXPECT_EQ(flying(), 0);
}

TEST_F(Money, TheNewestCountDecidesWhatTheCounterEndsOn) {
    money->SetMoney(180);
    money->RemoveMoney(100);  // a 1 s count-down …
    Seconds(0.1f);
    money->AddMoneyWithAnimation({500, 900, 0}, 8);
    Seconds(2.5f);  // … and a 0.6 s count-up that starts later but would end first
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 88);
    EXPECT_EQ(money->_coinAmountText->text, "88");
}

TEST_F(Money, TheTesterResetShowsPlainDigitsAndTheNextEarningCountsFromTheOldAmount) {
    money->SetMoney(1500);
    data->CurrentMoney = 50;
    money->UpdateMoney();
    EXPECT_FLOAT_EQ(money->SendCurrentMoney(), 50);
    EXPECT_EQ(money->_coinAmountText->text, "50");
    money->AddMoneyWithAnimation({500, 900, 0}, 4);
    Seconds(1.6f);
    const float shown = money->_targetMoney;  // on its way down from 1500 to 54
    EXPECT_GT(shown, 54);
    Seconds(1.0f);
    EXPECT_EQ(money->_coinAmountText->text, "54");
}

TEST_F(Money, NoMoneyPulsesTheCounterTwiceAndRestsAtItsSize) {
    engine::Transform* t = money->transform();
    money->NoMoneyEffect();
    Seconds(0.15f);
    EXPECT_NEAR(t->localScale().x, 1.2f, 0.03f);
    Seconds(0.2f);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-3f);
}

}  // namespace
