// Coin flights: start spacing, landing heights, the refill after a stack, the arc and
// the flip direction.
#include "board/CoinMovementController.h"
#include "game_fixture.h"

namespace {

class FlightTest : public BoardTest {
protected:
    /// Steps at a fine frame time so that flight start times can be told apart.
    void Fine(float seconds) {
        const int n = static_cast<int>(std::ceil(seconds / 0.005f - 1e-4f));
        for (int i = 0; i < n; ++i) rt->Frame(0.005f);
    }
};

TEST_F(FlightTest, StackOfFourOntoTwoFliesOneAfterAnotherAndRefillsAfterTheTopLands) {
    BuildBoard(1, 2, 1.1f);
    GridCell* source = Cell(0, 0);
    GridCell* target = Cell(0, 1);
    Fill(source, 4, 4);
    Fill(target, 4, 2);
    std::vector<Coin*> flying(source->MyCoins.rbegin(), source->MyCoins.rend());  // top coin first
    for (Coin* c : flying) target->AddMyCoinList(c);
    ASSERT_EQ(target->MyCoinMovementController->AddedCoinCount, 4);
    target->MyCoinsOnMove = true;
    target->MyCoinMovementController->NewCoinsStartMove(true, 0, 0.6f);

    std::vector<engine::Vec3> startPos;
    for (Coin* c : flying) startPos.push_back(c->transform()->localPosition());
    std::vector<float> started(4, -1);
    float t = 0;
    while (t < 0.78f) {
        rt->Frame(0.005f);
        t += 0.005f;
        for (size_t k = 0; k < 4; ++k)
            if (started[k] < 0 && glm::length(flying[k]->transform()->localPosition() - startPos[k]) > 1e-5f)
                started[k] = t;
    }
    // The k-th coin leaves 0.05·k s after the flight began (default CoinMoveDelay 0.95).
    for (size_t k = 1; k < 4; ++k) EXPECT_NEAR(started[k] - started[0], 0.05f * static_cast<float>(k), 0.011f);
    EXPECT_TRUE(source->MyCoins.empty());  // the refill waits for the top coin
    EXPECT_TRUE(target->MyCoinsOnMove);

    Fine(0.06f);  // the top coin (index 5) lands at 0.20 + 0.6 s
    EXPECT_FALSE(target->MyCoinsOnMove);
    EXPECT_EQ(source->MyCoins.size(), 1u);  // refilled
    for (size_t k = 0; k < 4; ++k) {  // on top of the two coins there: steps 2 to 5
        ASSERT_EQ(target->MyCoins[k + 2], flying[k]);
        ExpectNear(flying[k]->transform()->localPosition(), {0, GridCell::kCoinStep * static_cast<float>(k + 2), 0});
        ExpectNear(flying[k]->transform()->localEulerAngles(), {0, 0, 0}, 1e-3f);
    }
}

TEST_F(FlightTest, CoinHandedOnMidAirFollowsOnlyItsNewFlight) {
    BuildBoard(1, 3, 1.1f);
    GridCell* a = Cell(0, 0);
    GridCell* b = Cell(0, 2);
    Fill(a, 3, 1);
    Fill(b, 3, 1);
    Coin* coin = a->MyCoins[0];
    coin->transform()->SetPosition({0, 5, -20});
    a->MyCoinMovementController->AddedCoinCount = 1;
    a->MyCoinMovementController->NewCoinsStartMove(false, 0, 2.0f);  // a slow first flight
    Fine(0.3f);
    b->AddMyCoinList(coin);
    b->MyCoinMovementController->NewCoinsStartMove(false, 0, 0.6f);
    Fine(2.2f);  // past the end of the first flight too
    ExpectNear(coin->transform()->localPosition(), {0, GridCell::kCoinStep, 0});
    EXPECT_EQ(coin->transform()->parent(), b->transform());
}

TEST(Parabol, EndsExactlyAndPeaksAtAQuarterOfTheHeight) {
    const engine::Vec3 s{1, 2, 3}, e{5, 2, -1};
    struct Case {
        float t;
        engine::Vec3 expected;
    } cases[] = {{0, s}, {1, e}, {0.5f, {3, 2 + 4.0f / 4, 1}}, {2, {5, 2 - 8, -1}}};  // t > 1: position clamped, lift not
    for (const Case& c : cases) {
        const engine::Vec3 p = ParabolicTransition::Parabol(s, e, 4, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f) << "t " << c.t;
        EXPECT_NEAR(p.z, c.expected.z, 1e-5f) << "t " << c.t;
    }
}

TEST_F(FlightTest, FlipTurnsOneWayForRightwardFlightsAndTheOtherForTheRest) {
    BuildBoard(1, 1);
    Coin* coin = Cell(0, 0)->MyCoins[0];
    const engine::Vec3 target{0, 0, 0};
    struct Case {
        engine::Vec3 from;
        engine::Vec3 expected;
    } cases[] = {
        {{-1.1f, 0, 0}, {0, 0, -180}},  // from the left neighbour: d = (1, 0, 0)
        {{1.1f, 0, 0}, {0, 0, 180}},    // from the right neighbour
        {{0, 0, -1.1f}, {0, 0, 180}},   // from the cell below: d along +z
        {{-1, 0, -1}, {0, 0, -180}},    // diagonal, x of d ≈ 0.71 > 0.5
        {{-1, 0, -3}, {0, 0, 180}},     // mostly along z: x of d ≈ 0.32 < 0.5
        {{0, 5, -20}, {0, 0, 180}},     // the start point of a new board
        {{0, 0, 0}, {0, 0, 180}},       // already there: d is zero
    };
    for (const Case& c : cases) {
        coin->transform()->SetPosition(c.from);
        EXPECT_EQ(FindDirection::GetTargetCoinDirection(coin, target), c.expected)
            << "from " << c.from.x << "," << c.from.y << "," << c.from.z;
    }
}

}  // namespace
