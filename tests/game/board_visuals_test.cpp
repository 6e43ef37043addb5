// Selection visuals: per-cell segments, colours, pulses and ring spin.
#include "board/DotCircle.h"
#include "board/GridCoinAnimationController.h"
#include "board/LineController.h"
#include "game_fixture.h"
#include "engine/render/render.h"

namespace {

TEST_F(BoardTest, SegmentsStartCollapsedAndEndAtTheNextCell) {
    // All three cells hold coins before any line is touched, so the zero width checked below
    // belongs to a filled cell that is not yet selected.
    BuildBoard(1, 3);
    for (int c = 0; c < 3; ++c) Fill(Cell(0, c), 2, 1);
    auto* line1 = Cell(0, 1)->MyLineController;
    auto* line2 = Cell(0, 2)->MyLineController;
    auto* r2 = Cell(0, 2)->gameObject()->GetComponent<engine::LineRenderer>();
    EXPECT_EQ(r2->startWidth, 0);  // hidden from the start

    // The third cell joins: its own segment is collapsed at the cell, then follows the marker.
    line2->SetLineWidht(LineController::kShownWidth);
    line2->LineClearAndSetNewPositions();
    // Only the second cell's segment is stretched here. The checks on r2 come after this call to
    // show that ending one segment leaves the next one collapsed.
    line1->EndLine(Cell(0, 2)->transform()->position());
    ASSERT_EQ(r2->positionCount(), 2);
    ExpectNear(r2->GetPosition(0), Cell(0, 2)->transform()->position());
    ExpectNear(r2->GetPosition(1), Cell(0, 2)->transform()->position());
    line2->DrawLine({5, 0, 1});
    ExpectNear(r2->GetPosition(1), {5, 0, 1});
    auto* r1 = Cell(0, 1)->gameObject()->GetComponent<engine::LineRenderer>();
    ExpectNear(r1->GetPosition(1), Cell(0, 2)->transform()->position());
}

TEST_F(BoardTest, SegmentColourFollowsTheCoinsOnlyWhenShown) {
    BuildBoard(1, 1);
    GridCell* cell = Cell(0, 0);
    auto* r = cell->gameObject()->GetComponent<engine::LineRenderer>();
    Fill(cell, 2, 1);
    cell->MyLineController->SetLineWidht(0.2f);
    // Copied by value, because the refill below changes the coins and the later checks still need
    // the first colour.
    const engine::Color two = cell->MyCoins[0]->MyMaterialInstance->color;
    EXPECT_EQ(r->color, two);
    EXPECT_EQ(r->startWidth, 0.2f);
    EXPECT_EQ(r->endWidth, 0.2f);
    Fill(cell, 3, 1);
    // The width decides whether the colour is read: 0 skips it, so the line keeps the old colour
    // although the coins have already changed. The next non-zero width picks up the new one.
    cell->MyLineController->SetLineWidht(0);
    EXPECT_EQ(r->color, two);  // hiding keeps the colour
    cell->MyLineController->SetLineWidht(0.2f);
    EXPECT_EQ(r->color, cell->MyCoins[0]->MyMaterialInstance->color);
    EXPECT_NE(r->color, two);
}

TEST_F(BoardTest, SelectionPulsesEveryCoinAndBurstsInTheirColour) {
    BuildBoard(1, 1);
    GridCell* cell = Cell(0, 0);
    Fill(cell, 5, 3);
    cell->MyCoinsAnimationController->PlaySelectParticle();
    auto* burst = cell->MyCoinsAnimationController->_selectParticle;
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_EQ(burst->startColor, cell->MyCoins[0]->MyMaterialInstance->color);
    cell->MyCoinsAnimationController->SelectedImageSetActive(true);
    // The resting scale is 1.2, as the check after the pulse shows, so exceeding 1.21 at 0.1 s
    // proves that each coin has begun to grow.
    Seconds(0.1f);
    for (Coin* c : cell->MyCoins) EXPECT_GT(c->_coinModel->transform()->localScale().x, 1.21f);
    cell->MyCoinsAnimationController->SelectedImageSetActive(false);
    Seconds(0.3f);
    for (Coin* c : cell->MyCoins) ExpectNear(c->_coinModel->transform()->localScale(), {1.2f, 1.2f, 1.2f});

    cell->MyCoinsAnimationController->JokerDotCircleActivity(true);
    EXPECT_TRUE(cell->MyCoinsAnimationController->JokerDotCircle->activeSelf());
    cell->MyCoinsAnimationController->JokerDotCircleActivity(false);
    EXPECT_FALSE(cell->MyCoinsAnimationController->JokerDotCircle->activeSelf());
}

TEST_F(BoardTest, RingSpinDoesNotDependOnTheFrameRate) {
    // Turns a fresh ring for the given number of frames and returns its yaw. Each call makes its
    // own object, so the second run does not start from the first one's angle.
    auto spin = [this](float dt, int frames) {
        engine::Object* o = engine::Object::Create("ring");
        auto* d = o->AddComponent<DotCircle>();
        d->_returnSpeed = 45;
        d->rotatedirection = {0, 1, 0};
        for (int i = 0; i < frames; ++i) rt->Frame(dt);
        return o->transform()->localEulerAngles().y;
    };
    // Both runs last one second. At 45 degrees per second a skipped frame costs 1.5 degrees at
    // 1/30 s and 0.75 at 1/60 s, hence the tolerance of 1.6.
    const float a = spin(1.0f / 30, 30);
    const float b = spin(1.0f / 60, 60);
    EXPECT_NEAR(a, b, 1.6f);  // one frame of difference at most (the first frame's Start)
    EXPECT_NEAR(b, 45, 1.6f);
}

}  // namespace
