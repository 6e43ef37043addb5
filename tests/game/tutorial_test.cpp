// The first-play tutorial on the real game scene: a new player is guided
// through two stacks and two merges on the authored first board, after which
// the tutorial never returns.
#include "goals/TutorialManager.h"
#include "engine/ui/ui.h"
#include "game_fixture.h"

namespace {

/// A first launch in an empty data folder; the coins of the authored board have landed.
class TutorialTest : public PlayTest {
protected:
    void SetUp() override {
        GameTestBase::SetUp();
        Launch();
    }
    static TutorialManager* Tutorial() { return TutorialManager::Instance; }
    static bool HandShown() { return Tutorial()->_hand->gameObject()->activeInHierarchy(); }
    static engine::Vec3 HandPos() { return Tutorial()->_hand->transform()->position(); }
    /// Which dark covers show, as "stack merge" flags: the second stacking step's
    /// and the merge steps'; "!" when any cover, a cell's own or a dimming rectangle,
    /// lies over a board cell (no step dims the board: a stray square over an
    /// unrelated cell once did).
    static std::string Covers() {
        auto on = [](const engine::Object* o) { return o && o->activeInHierarchy(); };
        for (GridCell* cell : GridManager::Instance->AllGridCells) {
            if (on(cell->_tutoDark)) return "!";
            const engine::Vec2 p = CellPoint(cell);
            for (engine::Object* dim : {Tutorial()->_stackTutoDark_1, Tutorial()->_stackTutoDark_2, Tutorial()->_mergeTutoDark}) {
                if (!on(dim)) continue;
                const auto r = dim->GetComponent<engine::RectTransform>()->ScreenRect();
                if (p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h) return "!";
            }
        }
        return std::string(on(Tutorial()->_stackTutoDark_2) ? "1" : "0") + (on(Tutorial()->_mergeTutoDark) ? "1" : "0");
    }

    void ClickMerge() {
        engine::Object* b = rt->Find("MergeButton");
        ASSERT_NE(b, nullptr) << "the merge button is not shown";
        ClickObject(b);
    }
    void Stack(std::initializer_list<std::pair<int, int>> cells) {
        std::vector<GridCell*> path;
        for (auto [r, c] : cells) path.push_back(Cell(r, c));
        PressAndDrag(path);
        Release();
    }
};

TEST(TutorialSteps, StepsOfTheWrongTypeAreRefusedWithTheirProblem) {
    struct Case {
        const char* step;
        bool ok;
        const char* problem;
    } cases[] = {
        {R"({"CoinValue": 3, "StackAmount": 4, "LastTutorial": true})", true, ""},
        {R"({})", true, ""},
        {R"({"CoinValue": "x"})", false, "\"CoinValue\" is a string"},
        {R"({"StackAmount": 2.5})", false, "\"StackAmount\" is 2.5"},
        {R"({"CoinValue": 5000000000})", false, "\"CoinValue\" is 5000000000"},
        {R"({"LastTutorial": 1})", false, "\"LastTutorial\" is a number"},
        {R"(null)", false, "not an object"},
    };
    for (const Case& c : cases) {
        TutorialData d;
        std::string problem;
        EXPECT_EQ(TutorialManager::ReadStep(nlohmann::json::parse(c.step), d, problem), c.ok) << c.step;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.step << ": " << problem;
        if (std::string(c.step) == R"({})") {
            EXPECT_EQ(d.StackAmount, 3);
        }
    }
}

TEST_F(TutorialTest, FirstPressShowsTheFirstStackStepWithTheSlidingHand) {
    EXPECT_EQ(Tutorial()->CurrentIndex(), -1);
    EXPECT_FALSE(HandShown());
    Press(CellPoint(Cell(0, 0)));
    Release();
    EXPECT_TRUE(GamePlayManager::Instance->GameStateAdapter.CheckGameState(GameStates::PLAYING));
    EXPECT_EQ(Tutorial()->CurrentIndex(), 0);
    EXPECT_EQ(Tutorial()->CurrentTutorialData.CoinValue, 2);
    EXPECT_EQ(Tutorial()->ShownCaption(), "stack");
    EXPECT_EQ(Covers(), "00");
    ASSERT_TRUE(HandShown());
    // The hand slides from the first tutorial cell to the last, once a second.
    const engine::Vec3 start = HandPos();
    Seconds(0.4f);
    const engine::Vec3 mid = HandPos();
    Seconds(0.4f);
    const engine::Vec3 late = HandPos();
    EXPECT_GT(glm::length(mid - start), 20.0f);
    EXPECT_GT(glm::length(late - start), glm::length(mid - start));
    Seconds(0.3f);  // the next repetition starts over
    EXPECT_LT(glm::length(HandPos() - start), glm::length(late - start));
}

TEST_F(TutorialTest, OnlyTheStepsTutorialCoinsCanBeDragged) {
    Press(CellPoint(Cell(0, 0)));
    Release();
    // Value 2 but not tutorial coins: (0,0) and (0,2); tutorial coins of another value: row 5.
    for (GridCell* cell : {Cell(0, 0), Cell(0, 2), Cell(5, 3)}) {
        Press(TopCoinPoint(cell));
        EXPECT_TRUE(PathCells().empty()) << cell->gameObject()->name();
        Release();
    }
    // A longer step minimum keeps a path of three tutorial cells from stacking.
    Tutorial()->CurrentTutorialData.StackAmount = 4;
    const auto before = Board();
    Stack({{3, 1}, {3, 2}, {3, 3}});
    Seconds(1);
    EXPECT_EQ(Board(), before);
}

TEST_F(TutorialTest, TwoStacksAndTwoMergesFinishTheTutorialForGood) {
    Press(CellPoint(Cell(0, 0)));
    Release();
    Stack({{3, 1}, {3, 2}, {3, 3}});
    EXPECT_EQ(Cell(3, 3)->MyCoins.size(), 3u);
    // While the coins fly the merge button does nothing.
    Seconds(0.2f);
    ClickMerge();
    EXPECT_EQ(Cell(3, 3)->Value(), 2);
    Seconds(0.6f);
    EXPECT_EQ(Tutorial()->CurrentIndex(), 1);
    EXPECT_EQ(Tutorial()->ShownCaption(), "merge");
    EXPECT_EQ(Covers(), "01");
    EXPECT_TRUE(HandShown());

    ClickMerge();
    EXPECT_EQ(Tutorial()->ShownCaption(), "");
    EXPECT_EQ(Covers(), "00");
    EXPECT_FALSE(HandShown());
    Seconds(2.2f);
    EXPECT_EQ(Cell(3, 3)->Value(), 3);
    EXPECT_EQ(Tutorial()->CurrentIndex(), 2);
    EXPECT_EQ(Tutorial()->ShownCaption(), "stack");
    EXPECT_EQ(Covers(), "10");
    EXPECT_TRUE(HandShown());
    // The hand draws the path start -> middle -> end in 1.3 s and then starts over.
    const auto& way = Tutorial()->_hand->P_Holder[2].Position;
    const float span = glm::length(way[2]->position() - way[0]->position());
    Seconds(1.2f);
    EXPECT_LT(glm::length(HandPos() - way[0]->position()), span / 2) << "the hand did not start the path again";

    Stack({{5, 3}, {5, 4}, {5, 5}});
    Seconds(0.8f);
    EXPECT_EQ(Tutorial()->CurrentIndex(), 3);
    EXPECT_EQ(Tutorial()->ShownCaption(), "merge");
    EXPECT_EQ(Covers(), "01");
    ClickMerge();
    EXPECT_TRUE(Data()->DoneTutorial);
    EXPECT_EQ(Covers(), "00");
    EXPECT_FALSE(HandShown());
    // It ends with a word, which goes by itself.
    EXPECT_EQ(Tutorial()->ShownCaption(), "done");
    Seconds(1);
    EXPECT_EQ(Cell(5, 5)->Value(), 4);
    Seconds(TutorialManager::kDoneSeconds);
    EXPECT_EQ(Tutorial()->ShownCaption(), "");

    // A new launch skips the tutorial: the first press starts free play.
    rt->Quit();
    Launch();
    EXPECT_TRUE(Data()->DoneTutorial);
    Press(CellPoint(Cell(0, 0)));
    EXPECT_TRUE(Input()->_ignoreRaycast);  // the goal bar's entrance holds the board
    Release();
    EXPECT_EQ(Tutorial()->CurrentIndex(), -1);
    EXPECT_FALSE(HandShown());
    Seconds(2);
    EXPECT_FALSE(Input()->_ignoreRaycast);
}

// The merging caption names the press the player makes: the latest press decides.
TEST_F(TutorialTest, TheMergeCaptionSaysTapAfterAFingerAndClickAfterTheMouse) {
    auto caption = [] { return Tutorial()->_clickToMergeTEXT->GetComponent<engine::Text>()->text; };
    // A finger starts play and draws the first stack.
    auto finger = [&](engine::Vec2 p, char what) {
        auto& in = rt->input();
        what == 'd' ? in.FeedTouchDown(0, p) : what == 'm' ? in.FeedTouchMove(0, p) : in.FeedTouchUp(0, p);
        Frames(1);
    };
    finger(CellPoint(Cell(0, 0)), 'd');
    finger(CellPoint(Cell(0, 0)), 'u');
    finger(TopCoinPoint(Cell(3, 1)), 'd');
    for (auto [r, c] : {std::pair{3, 1}, std::pair{3, 2}, std::pair{3, 3}})
        for (int k = 0; k < 5; ++k) finger(CellPoint(Cell(r, c)), 'm');
    finger(CellPoint(Cell(3, 3)), 'u');
    Seconds(0.8f);
    ASSERT_EQ(Tutorial()->ShownCaption(), "merge");
    EXPECT_EQ(caption(), "Tap to merge");
    // A mouse press elsewhere (on no button) turns it to "Click".
    Press({5, 5});
    Release();
    EXPECT_EQ(caption(), "Click to merge");
}

TEST_F(TutorialTest, QuittingMidwayStartsAgainFromTheFirstStepOnTheAuthoredBoard) {
    const auto authored = Board();
    Press(CellPoint(Cell(0, 0)));
    Release();
    Stack({{3, 1}, {3, 2}, {3, 3}});
    Seconds(0.8f);
    ClickMerge();
    Seconds(2.5f);
    ASSERT_EQ(Tutorial()->CurrentIndex(), 2);
    rt->Quit();
    Launch();
    EXPECT_FALSE(Data()->DoneTutorial);
    EXPECT_EQ(Board(), authored);
    Press(CellPoint(Cell(0, 0)));
    Release();
    EXPECT_EQ(Tutorial()->CurrentIndex(), 0);
}

}  // namespace
