// Coins: the value draw, materials cycling with the value, merge moves and pulses.
#include <climits>
#include <fstream>
#include <map>

#include "board/CoinMovementController.h"
#include "board/MergeController.h"
#include "engine/resources/resources.h"
#include "game_fixture.h"
#include "engine/loop/random.h"
#include "engine/render/render.h"

namespace {

TEST_F(BoardTest, NewCoinValuesTakeTheMaximumOnlyThroughThePercentage) {
    data->MinCoinValueData = 1;
    data->MaxCoinValueData = 4;
    data->MaxCoinValuePossibility = 5;
    std::map<int, int> seen;
    // At this sample size one standard deviation is about 0.0015 for the 5% share and 0.0033 for
    // the others, so the tolerances below leave over four deviations and random failures are rare.
    const int n = 20000;
    for (int i = 0; i < n; ++i) ++seen[Coin::GetRandomCoinValue()];
    ASSERT_EQ(seen.size(), 4u);  // only 1, 2, 3, 4
    EXPECT_NEAR(seen[4] / double(n), 0.05, 0.01);
    // The remaining 95% is split evenly over the values below the maximum: 0.95 / 3, about 0.317
    // each.
    for (int v = 1; v <= 3; ++v) EXPECT_NEAR(seen[v] / double(n), 0.95 / 3, 0.015) << "value " << v;

    // With minimum and maximum equal the range holds one value, which must come out even though
    // the percentage for the maximum is 0.
    data->MinCoinValueData = data->MaxCoinValueData = 3;
    data->MaxCoinValuePossibility = 0;
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Coin::GetRandomCoinValue(), 3);
}

/// A resources root with exactly five coin materials of known colours.
class FiveMaterials : public BoardTest {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        const fs::path root = Scratch("assets");
        fs::create_directories(root / "CoinMaterials");
        // Red encodes the index (material 2 has red 0.2), so a test can tell from the colour alone
        // which file was loaded. Each temporary stream closes at the end of its statement, so the
        // file is complete before the runtime starts.
        for (int i = 0; i < 5; ++i)
            std::ofstream(root / "CoinMaterials" / ("New Material " + std::to_string(i) + ".json"))
                << "{\"color\":[" << i / 10.0 << ",0.5,0.5,1]}";
        // Must be set before the base SetUp, which hands this path to MakeRuntime.
        assetsDir = root.string();
        BoardTest::SetUp();
    }
};

TEST_F(FiveMaterials, ValueSevenTakesMaterialTwoAndPrintsSevenOnBothFaces) {
    BuildBoard(1, 1);
    Coin* coin = Cell(0, 0)->MyCoins[0];
    struct Case {
        // The expected material is the value modulo 5, wrapped to stay non-negative: 7 and 12 give
        // 2, 5 gives 0, and -1 gives 4, where a plain C++ remainder would be -1.
        int value, material;
    } cases[] = {{7, 2}, {5, 0}, {4, 4}, {12, 2}, {-1, 4}};
    for (const Case& c : cases) {
        coin->SetMyValue(c.value);
        ASSERT_TRUE(coin->MyMaterialInstance) << "value " << c.value;
        EXPECT_FLOAT_EQ(coin->MyMaterialInstance->color.r, c.material / 10.0f) << "value " << c.value;
        EXPECT_EQ(coin->_mRenderer->material, coin->MyMaterialInstance);
        EXPECT_EQ(coin->_topValueText->text, std::to_string(c.value));
        EXPECT_EQ(coin->_downValueText->text, std::to_string(c.value));
        EXPECT_EQ(coin->SendMyValue(), c.value);
    }
}

TEST_F(BoardTest, AuthoredMaterialsAreAtLeastEightClearlyDifferentColours) {
    const int m = engine::Resources::Count("CoinMaterials");
    ASSERT_GE(m, 8);
    std::vector<engine::Color> colours;
    for (int i = 0; i < m; ++i) {
        auto mat = engine::LoadMaterial("CoinMaterials/New Material " + std::to_string(i));
        ASSERT_TRUE(mat) << i;
        // Comparing with the earlier colours only still covers each pair once. The distance sums
        // the red, green and blue differences and ignores alpha.
        for (const engine::Color& c : colours) {
            const float d = std::abs(c.r - mat->color.r) + std::abs(c.g - mat->color.g) + std::abs(c.b - mat->color.b);
            EXPECT_GT(d, 0.25f) << "material " << i << " looks like an earlier one";
        }
        colours.push_back(mat->color);
    }
}

TEST_F(BoardTest, AddingACoinTheCellHoldsChangesNothing) {
    BuildBoard(1, 2);
    GridCell* cell = Cell(0, 0);
    Fill(cell, 2, 2);
    // Taken as a baseline after Fill, so the check does not depend on what the count was before
    // the repeated add.
    const int added = cell->MyCoinMovementController->AddedCoinCount;
    cell->AddMyCoinList(cell->MyCoins[0]);
    EXPECT_EQ(cell->MyCoins.size(), 2u);
    EXPECT_EQ(cell->MyCoinMovementController->AddedCoinCount, added);

    // A coin from another cell leaves that cell's stack and keeps its world position.
    GridCell* other = Cell(0, 1);
    Coin* moved = other->MyCoins[0];
    // World position, read before the move: the local position is relative to the parent and may
    // change with it.
    const engine::Vec3 at = moved->transform()->position();
    cell->AddMyCoinList(moved);
    EXPECT_TRUE(other->MyCoins.empty());
    EXPECT_EQ(cell->MyCoins.back(), moved);
    EXPECT_EQ(moved->SendMyGridCell(), cell);
    ExpectNear(moved->transform()->position(), at);
}

TEST_F(BoardTest, MergeMoveSlidesTheCoinInAndSendsItToThePool) {
    BuildBoard(1, 1);
    GridCell* cell = Cell(0, 0);
    Fill(cell, 3, 3);
    Coin* top = cell->MyCoins[2];
    top->MoveForMerge(0.2f);
    // Halfway through the 0.2 s move the coin still belongs to the stack; it leaves only on
    // completion, which the next wait passes at 0.3 s in total.
    Seconds(0.1f);
    EXPECT_EQ(cell->MyCoins.size(), 3u);
    Seconds(0.2f);
    EXPECT_EQ(cell->MyCoins.size(), 2u);
    EXPECT_EQ(top->SendMyGridCell(), nullptr);
    EXPECT_FALSE(top->gameObject()->activeSelf());
}

TEST_F(BoardTest, MergingACoinAtTheIntLimitKeepsItsValue) {
    BuildBoard(1, 1);
    GridCell* cell = Cell(0, 0);
    Fill(cell, 3, 1);
    Coin* coin = cell->MyCoins[0];
    // Adding anything to this value would overflow a signed int, which is undefined behaviour in
    // C++, so the merge has to stop at the limit.
    coin->SetMyValue(INT_MAX);
    coin->IncreaseSelfValueAfterMerge(0.1f, 3);
    Seconds(0.3f);
    EXPECT_EQ(coin->_myValue, INT_MAX);
}

TEST_F(BoardTest, CoinClearedMidMergeIsNotPulledOutOfItsNextCell) {
    BuildBoard(1, 2);
    GridCell* cell = Cell(0, 0);
    Fill(cell, 3, 3);
    Coin* top = cell->MyCoins[2];
    top->MoveForMerge(0.2f);
    cell->DestroyCoins();  // the hammer lands before the merge completes
    EXPECT_TRUE(cell->MyCoins.empty());
    // The pool hands the coin out again to another cell before the merge call is due.
    GridCell* other = Cell(0, 1);
    Coin* again = nullptr;
    // Draws until the pool returns this very coin, giving the others back; the bound keeps a pool
    // that never returns it from hanging the test.
    for (int i = 0; i < 200 && again != top; ++i) {
        again = pool->GetObjectFromPool(Coin::kPoolName)->GetComponent<Coin>();
        if (again != top) again->DestroySelf();
    }
    ASSERT_EQ(again, top);
    other->AddMyCoinList(top);
    // Runs past the 0.2 s at which the abandoned merge was due; a leftover call would take the
    // coin out of its new cell.
    Seconds(0.5f);
    EXPECT_EQ(top->SendMyGridCell(), other);
    EXPECT_TRUE(top->gameObject()->activeSelf());
    EXPECT_EQ(other->MyCoins.back(), top);
}

TEST_F(BoardTest, PulseRunsUntilStoppedAndEndsAtRest) {
    BuildBoard(1, 1);
    Coin* coin = Cell(0, 0)->MyCoins[0];
    engine::Transform* model = coin->_coinModel->transform();
    // The -1 keeps the pulse repeating until StopScaleAnimation.
    coin->ScaleAnimation(1.1f, -1, 0.2f);
    float biggest = 0;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        biggest = std::max(biggest, model->localScale().x);
    }
    // The model rests at scale 1.2, so a pulse factor of 1.1 peaks at 1.2 × 1.1 = 1.32.
    EXPECT_NEAR(biggest, 1.32f, 0.03f);
    EXPECT_EQ(coin->transform()->localScale(), engine::Vec3(1, 1, 1));  // the coin object never scales
    coin->StopScaleAnimation();
    Seconds(0.4f);
    ExpectNear(model->localScale(), {1.2f, 1.2f, 1.2f});
}

}  // namespace

namespace {

// A flight flips a coin half a turn about z: its lower face then lies where the
// upper one was and must read the same way, not mirrored or upside down.
TEST_F(BoardTest, FlippedCoinShowsItsLowerFaceTheWayTheUpperOneReads) {
    BuildBoard(1, 1);
    Coin* coin = Cell(0, 0)->MyCoins[0];
    const engine::Quat upperAtRest = coin->_topValueText->transform()->rotation();
    coin->transform()->SetRotation(engine::QuatFromEuler({0, 0, 180}));
    const engine::Quat lowerFlipped = coin->_downValueText->transform()->rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; 0.9999 allows
    // about 1.6 degrees of difference.
    EXPECT_GT(std::fabs(glm::dot(upperAtRest, lowerFlipped)), 0.9999f);
}

}  // namespace
