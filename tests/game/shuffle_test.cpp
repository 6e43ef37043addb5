// The stuck check, the free shuffle and the idle hints: on the real game scene,
// and the shuffle of a 12-cell board on the small board fixture.
#include <algorithm>

#include "board/GridDataSaver.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "game_fixture.h"

namespace {

// Puts boards with known merges in front of the stuck check, the shuffle and the idle hints, then
// reads the outcome from button visibility, debug lines, tweens and coin heights. The scene tests
// start from a board of distinct values and fill chosen cells to make or withhold a move. They set
// the money, call the stuck check or let idle time pass, and step time forward by hand, so the
// order of painting, touching and waiting matters. The later tests build a bare shuffle manager
// over a small board, where the dealt list and the rebuilt cells can be compared one by one.
class ShuffleSceneTest : public JokerSceneTest {
protected:
    static ShuffleManager* Shuffle() { return ShuffleManager::Instance; }
    static Helper* Hints() { return Helper::Instance; }
    // Counts log lines that equal the prompt text in full, over the whole log, so a test that
    // checks several cases has to clear the log between them.
    static int PromptLines() {
        const auto& lines = engine::Debug::Lines();
        return static_cast<int>(std::count(lines.begin(), lines.end(), "merge yok stack yok para var joker goster"));
    }
    // Sorting the value and amount pairs drops the cell order but keeps duplicates, so two boards
    // compare equal when they hold the same stacks in different places.
    static std::vector<std::pair<int, int>> Stacks(std::vector<GridData> entries) {
        std::vector<std::pair<int, int>> out;
        for (const GridData& e : entries) out.emplace_back(e.Value, e.Amount);
        std::sort(out.begin(), out.end());
        return out;
    }
    /// Restarts the idle count the way a release does.
    void TouchAndLetGo() {
        Press({540, 60});
        Release();
    }
};

TEST_F(ShuffleSceneTest, AMergeAvailableNeverShowsTheShuffleWhateverTheMoney) {
    PaintDistinct();
    // One stack of three coins already gives a merge, with no neighbour painted to match; the
    // assert below confirms that before the money is varied.
    Fill(Cell(2, 2), 44, 3);
    ASSERT_FALSE(MergeManager::Instance->SendMergeList().empty());
    for (float money : {0.0f, 99.0f, 1000.0f}) {
        SetMoney(money);
        Shuffle()->CheckHaveStackeableCoins();
        EXPECT_FALSE(ShownByName(goals::kShuffleButtonName)) << money;
    }
}

TEST_F(ShuffleSceneTest, AStuckBoardOffersTheShuffleBelowThePriceAndPromptsTheJokersAtIt) {
    struct Case {
        float money;
        bool shuffle;
    };
    // The two amounts sit on either side of the price of 100: 99 still gets the shuffle, while
    // exactly 100 counts as enough for a joker.
    for (Case c : {Case{99, true}, Case{100, false}}) {
        SCOPED_TRACE(c.money);
        PaintDistinct();
        Data()->JokerBuyPrice = 100;
        SetMoney(c.money);
        engine::Debug::ClearLines();
        Shuffle()->CheckHaveStackeableCoins();
        EXPECT_EQ(ShownByName(goals::kShuffleButtonName), c.shuffle);

        TouchAndLetGo();
        // Stops 0.3 s short of the limit, and the next wait ends 0.2 s past it: with a limit of 5
        // s the checks fall at 4.7 s and 5.2 s.
        Seconds(Hints()->_timeLimit - 0.3f);
        EXPECT_EQ(PromptLines(), 0);
        Seconds(0.5f);
        // With the money for a joker the prompt comes once and both buttons shake.
        EXPECT_EQ(PromptLines(), c.shuffle ? 0 : 1);
        EXPECT_EQ(engine::tween::IsTweening(Hammer()->transform()), !c.shuffle);
        EXPECT_EQ(engine::tween::IsTweening(PlusOne()->transform()), !c.shuffle);
        EXPECT_TRUE(Hints()->HintedCells().empty());
        Seconds(1.2f);
    }
}

TEST_F(ShuffleSceneTest, ARegionOfTwoIsStuckAndARegionOfThreeIsAMove) {
    struct Case {
        std::vector<std::pair<int, int>> region;
        bool stuck;
    };
    const std::vector<Case> cases = {{{{2, 2}, {3, 3}}, true}, {{{2, 2}, {3, 3}, {4, 3}}, false}};
    // With no money the joker prompt is out of reach, so the button's visibility depends on the
    // region alone.
    SetMoney(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region.size());
        PaintDistinct();
        for (auto [r, col] : c.region) Fill(Cell(r, col), 90, 1);
        Shuffle()->CheckHaveStackeableCoins();
        EXPECT_EQ(ShownByName(goals::kShuffleButtonName), c.stuck);
    }
}

TEST_F(ShuffleSceneTest, IdlePlayPulsesTheFirstRegionOfThreeUntilAPathStarts) {
    PaintDistinct();
    const std::vector<GridCell*> region = {Cell(1, 1), Cell(2, 1), Cell(2, 2)};
    for (GridCell* cell : region) Fill(cell, 90, 2);
    SetMoney(500);
    TouchAndLetGo();
    Seconds(Hints()->_timeLimit + 0.2f);

    std::vector<GridCell*> hinted = Hints()->HintedCells();
    // The order in which the hint lists its cells is not part of the rule, so both lists are
    // sorted by pointer before they are compared.
    std::sort(hinted.begin(), hinted.end());
    std::vector<GridCell*> want = region;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(hinted, want);
    for (GridCell* cell : region) EXPECT_TRUE(Pulsing(cell));
    // The hinted coins stand raised in every frame of the hint, as any still shows
    // them, and the others stay down.
    auto lift = [](GridCell* cell) { return cell->MyCoins.back()->_coinModel->transform()->localPosition().y; };
    Seconds(0.3f);  // risen
    // Checks before each single-frame step, so a dip lasting one frame fails too. The floor is the
    // low point of the pulse, less a small rounding margin.
    for (int f = 0; f < 45; ++f, Frames(1)) {
        for (GridCell* cell : region)
            ASSERT_GE(lift(cell), Coin::kHintLow * Helper::kHintLift - 1e-3f) << "frame " << f;
        ASSERT_EQ(lift(Cell(0, 0)), 0.0f);
    }
    EXPECT_FALSE(Pulsing(Cell(0, 0)));
    EXPECT_EQ(PromptLines(), 0);  // a move exists: the jokers are not prompted
    EXPECT_FALSE(engine::tween::IsTweening(Hammer()->transform()));

    // A press that starts a path stops the hint.
    const engine::Vec3 s = engine::Camera::main()->WorldToScreenPoint(Cell(0, 0)->MyCoins.back()->transform()->position());
    // The press lands on a cell outside the hinted region, so starting a path anywhere has to end
    // the hint. The hinted list empties at once, but the coins need the wait below to settle.
    Press({s.x, s.y});
    EXPECT_TRUE(Hints()->HintedCells().empty());
    Release();
    Seconds(0.4f);
    for (GridCell* cell : region) EXPECT_FALSE(Pulsing(cell));
    for (GridCell* cell : region) EXPECT_NEAR(lift(cell), 0, 1e-4f) << "settled back";
}

TEST_F(ShuffleSceneTest, TheHintWaitsFiveSecondsOnTheFirstSetAndTwentyLater) {
    for (auto [index, limit] : {std::pair{1, 20.0f}, std::pair{0, 5.0f}}) {
        // The limit is picked on entering PLAYING, so the index must be written first. Index 1
        // goes first, which means the 5 s of index 0 has to replace a 20 s limit.
        Data()->CurrentTargetIndex = index;
        // Every level start (a reload, the next set) enters PLAYING again.
        GameStateManager::Instance->ChangeState(GameStates::PLAYING);
        EXPECT_EQ(Hints()->_timeLimit, limit) << index;
    }
}

TEST_F(ShuffleSceneTest, NoHintBeforeTheTutorialIsDone) {
    PaintDistinct();
    // These are the cells that pulse in the idle test above, so the tutorial flag is what holds
    // the hint back here.
    for (GridCell* cell : {Cell(1, 1), Cell(2, 1), Cell(2, 2)}) Fill(cell, 90, 1);
    Data()->DoneTutorial = false;
    TouchAndLetGo();
    Seconds(Hints()->_timeLimit + 0.2f);
    EXPECT_TRUE(Hints()->HintedCells().empty());
    EXPECT_FALSE(Pulsing(Cell(1, 1)));
}

TEST_F(ShuffleSceneTest, TheShuffleButtonDealsTheSameStacksOut) {
    PaintDistinct();
    Fill(Cell(0, 0), 33, 2);  // a two-coin stack goes along too
    SetMoney(0);
    // Writes the painted board into the saved list, which is then copied by value because the deal
    // changes that list.
    GridDataSaver::SaveOnStageGridData();
    const std::vector<GridData> before = Data()->GridData;
    Shuffle()->CheckHaveStackeableCoins();
    Click(goals::kShuffleButtonName);
    EXPECT_NE(Data()->GridData, before);
    EXPECT_EQ(Stacks(Data()->GridData), Stacks(before));
    Seconds(2.0f);
    // Still stuck after the deal (all values distinct): the button is offered again.
    EXPECT_TRUE(ShownByName(goals::kShuffleButtonName));
    // The shuffle works on a balance of 0 and takes nothing from it.
    EXPECT_EQ(Money(), 0);
}

// ---- the shuffle on a 12-cell board ----

class ShuffleBoardTest : public BoardTest {
protected:
    // Null until SetUp has run. The tests call the manager directly through it instead of clicking
    // the button.
    ShuffleManager* shuffle = nullptr;
    void SetUp() override {
        BoardTest::SetUp();
        rt->Batch([this] {
            engine::Object* canvas = engine::Object::Create("Canvas");
            canvas->AddComponent<engine::RectTransform>();
            canvas->AddComponent<engine::Canvas>();
            engine::Object* button = engine::Object::Create("ShuffleButton");
            button->transform()->SetParent(canvas->transform(), false);
            button->AddComponent<engine::RectTransform>();
            auto* b = button->AddComponent<engine::Button>();
            shuffle = engine::Object::Create("ShuffleManager")->AddComponent<ShuffleManager>();
            shuffle->_shuffleButton = b;
        });
    }
};

TEST_F(ShuffleBoardTest, ShufflingTwelveStacksKeepsEveryStackAndMovesThemBetweenCells) {
    BuildBoard(4, 3);
    ASSERT_EQ(grid->AllGridCells.size(), 12u);
    std::vector<GridData> original;
    for (size_t i = 0; i < 12; ++i) {
        // Gives twelve different stacks: i = 0 is value 1 with one coin, i = 1 is value 1 with
        // two, and i = 11 is value 6 with two. A lost or doubled stack therefore shows up in the
        // sorted comparison.
        GridData e{static_cast<int>(1 + i / 2), static_cast<int>(1 + i % 2), false};
        Fill(grid->AllGridCells[i], e.Value, e.Amount);
        original.push_back(e);
    }
    // Shown by hand first, so that finding it inactive after the click proves the click hid it.
    shuffle->_shuffleButton->gameObject()->SetActive(true);
    shuffle->ShuffleButtonOnClick();
    EXPECT_FALSE(shuffle->_shuffleButton->gameObject()->activeSelf());
    Frames(2);
    Seconds(2.0f);

    const std::vector<GridData>& dealt = data->GridData;
    ASSERT_EQ(dealt.size(), 12u);
    EXPECT_NE(dealt, original);
    std::vector<GridData> a = dealt, b = original;
    // No two stacks share both value and amount, so this order is unique and the sorted lists can
    // be compared entry by entry.
    auto byStack = [](const GridData& x, const GridData& y) {
        return std::tie(x.Value, x.Amount) < std::tie(y.Value, y.Amount);
    };
    std::sort(a.begin(), a.end(), byStack);
    std::sort(b.begin(), b.end(), byStack);
    EXPECT_EQ(a, b);
    // The rebuilt board holds the dealt order, cell by cell.
    ASSERT_EQ(grid->AllGridCells.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        GridCell* cell = grid->AllGridCells[i];
        EXPECT_EQ(cell->Value(), dealt[i].Value) << i;
        EXPECT_EQ(static_cast<int>(cell->MyCoins.size()), dealt[i].Amount) << i;
    }
    // Destroyed objects may still be listed, so only live parents count; a second one would mean
    // the old board outlived the rebuild.
    int parents = 0;
    for (engine::Object* o : rt->objects())
        if (o->name() == "GRID_PARENT" && !o->IsDestroyed()) ++parents;
    EXPECT_EQ(parents, 1);
}

TEST_F(ShuffleBoardTest, ShuffleListKeepsShortListsAndReachesEveryPlace) {
    std::vector<GridData> empty;
    shuffle->ShuffleList(empty);
    EXPECT_TRUE(empty.empty());
    std::vector<GridData> one{{7, 1, false}};
    shuffle->ShuffleList(one);
    EXPECT_EQ(one, (std::vector<GridData>{{7, 1, false}}));
    // Over many shuffles of three entries the first entry lands in every place.
    int seen[3] = {0, 0, 0};
    // An even shuffle puts the first entry in each place about 100 times out of 300. The bound of
    // 60 leaves wide room for chance, yet fails if a place is rarely or never reached.
    for (int k = 0; k < 300; ++k) {
        std::vector<GridData> three{{1, 1, false}, {2, 1, false}, {3, 1, false}};
        shuffle->ShuffleList(three);
        for (int i = 0; i < 3; ++i)
            if (three[static_cast<size_t>(i)].Value == 1) ++seen[i];
    }
    for (int i = 0; i < 3; ++i) EXPECT_GT(seen[i], 60) << i;
}

}  // namespace
