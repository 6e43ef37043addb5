// The object pool: batch growth, unknown kinds, objects given back twice, refills.
#include "game_fixture.h"

namespace {

// Exercises the pool's cycle of filling, handing out and taking back. AddProbeKind registers a
// kind whose factory counts its calls in made, so growth shows as a jump in that counter, while
// IdleCount tells how many objects are waiting. Tests with a probe kind set _count and call
// CreateObjects before drawing, and the closing test sends a real coin through the same cycle.
class PoolTest : public BoardTest {
protected:
    int made = 0;
    void AddProbeKind(const char* name) {
        pool->AddKind(name, [this] {
            ++made;
            return engine::Object::Create("probe");
        });
    }
};

TEST_F(PoolTest, KindGrowsByTenOnlyWhenFiveOrFewerAreIdle) {
    AddProbeKind("probe");
    pool->_count = 6;
    pool->CreateObjects();
    ASSERT_EQ(pool->IdleCount("probe"), 6);
    ASSERT_EQ(made, 6);

    engine::Object* a = pool->GetObjectFromPool("probe");  // 6 idle: no growth
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), pool->transform());  // stays under the pool until re-parented
    EXPECT_EQ(pool->IdleCount("probe"), 5);
    EXPECT_EQ(made, 6);

    engine::Object* b = pool->GetObjectFromPool("probe");  // 5 idle: grows to 15, hands out one
    EXPECT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Growth comes before the hand-out: 5 + 10 - 1 = 14 idle, and 6 + 10 = 16 made.
    EXPECT_EQ(pool->IdleCount("probe"), 14);
    EXPECT_EQ(made, 16);
}

TEST_F(PoolTest, UnknownKindsGiveNothingAndTouchNothing) {
    EXPECT_EQ(pool->GetObjectFromPool("nothing"), nullptr);
    engine::Object* loose = engine::Object::Create("loose");
    pool->SendObjectToPool(loose, "nothing");
    EXPECT_TRUE(loose->activeSelf());
    EXPECT_EQ(loose->transform()->parent(), nullptr);
}

TEST_F(PoolTest, ObjectGivenBackTwiceIsHandedOutOnce) {
    AddProbeKind("probe");
    pool->_count = 8;
    pool->CreateObjects();
    engine::Object* a = pool->GetObjectFromPool("probe");
    pool->SendObjectToPool(a, "probe");
    pool->SendObjectToPool(a, "probe");
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(pool->IdleCount("probe"), 8);
    int seen = 0;
    // Nothing is given back in this loop, and 30 draws exceed the 8 idle objects, so a double
    // entry would surface as a second sighting.
    for (int i = 0; i < 30; ++i)
        if (pool->GetObjectFromPool("probe") == a) ++seen;
    EXPECT_EQ(seen, 1);
}

TEST_F(PoolTest, FillingAgainTopsUpInsteadOfGrowingWithEveryLevel) {
    AddProbeKind("probe");
    pool->_count = 5;
    pool->CreateObjects();
    pool->CreateObjects();
    // CreateObjects fills up to _count, so the second call adds nothing. The same holds later with
    // 14 idle, already above 5.
    EXPECT_EQ(pool->IdleCount("probe"), 5);
    pool->GetObjectFromPool("probe");  // grows to 15, 14 idle
    pool->CreateObjects();
    EXPECT_EQ(pool->IdleCount("probe"), 14);
}

TEST_F(PoolTest, CoinsComeBackAtRestingScaleWithoutTheirOldCellOrMark) {
    BuildBoard(2, 2);
    GridCell* cell = Cell(0, 0);
    Coin* coin = cell->MyCoins[0];
    coin->TutorialCoin = true;
    coin->ScaleAnimation(1.1f, -1, 0.2f);
    Frames(3);
    coin->DestroySelf();
    cell->RemoveMyCoinList(coin);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coin->SendMyGridCell(), nullptr);
    EXPECT_EQ(coin->transform()->parent(), pool->transform());

    // Hand the coin out again (it is at the back of the idle list).
    Coin* again = nullptr;
    // The limit ends the loop if the coin never comes back, and the assertion below then fails.
    for (int i = 0; i < 200 && again != coin; ++i)
        again = pool->GetObjectFromPool(Coin::kPoolName)->GetComponent<Coin>();
    ASSERT_EQ(again, coin);
    EXPECT_FALSE(coin->TutorialCoin);
    // These frames give a scale animation that survived the pool time to disturb the resting
    // scale.
    Frames(10);
    ExpectNear(coin->_coinModel->transform()->localScale(), {1.2f, 1.2f, 1.2f});
}

}  // namespace
