// The play commands and dump keys of the script language, run through the same
// runner as scripts and the debug console.
#include <sstream>

#include "engine/script/script.h"
#include "game_fixture.h"

namespace {

class PlayScriptTest : public PlayTest {
protected:
    std::ostringstream out;

    void SetUp() override {
        PlayTest::SetUp();
        static const bool registered = [] {
            RegisterGameScript();
            return true;
        }();
        (void)registered;
    }
    engine::script::Outcome Run(const std::string& text) {
        engine::script::Context ctx(*rt, out);
        std::istringstream in(text);
        return engine::script::Run(ctx, in);
    }
};

TEST_F(PlayScriptTest, PathAndCellCommandsPlayTheBoardAndTheDumpShowsIt) {
    Play();
    PaintDistinct();
    const auto result = Run(R"(
set-cell 2 1 7 2
set-cell 2 2 7 1
set-cell 2 3 7 3
expect mergeList == 1
expect mergeButton == true
path 2,1 2,2 2,3
expect input.blocked == true
expect path == []
wait 2.5
expect board.cells.2.3.n == 6
expect board.cells.2.3.v == 7
expect input.blocked == false
expect input.functionalClick == false
)");
    ASSERT_EQ(result.exitCode, 0) << result.message;
    // A press and a drag without a release: the dump lists the path so far.
    Run("set-cell 4 4 9 1\nset-cell 4 5 9 1\n");
    Press(TopCoinPoint(Cell(4, 4)));
    DragTo(CellPoint(Cell(4, 5)));
    engine::script::Context ctx(*rt, out);
    const nlohmann::json dump = ctx.Dump();
    EXPECT_EQ(dump["path"], nlohmann::json::parse("[[4,4],[4,5]]"));
    Release();
    // `cell` on a single coin: a one-cell path that ends at once.
    EXPECT_EQ(Run("cell 4 4\nexpect path == []\nexpect board.cells.4.4.n == 1\n").exitCode, 0);
}

TEST_F(PlayScriptTest, BadCellArgumentsAreScriptErrors) {
    Play();
    struct Case {
        const char* line;
        const char* says;
    };
    for (Case k : {Case{"cell 99 0", "no cell at row 99"}, Case{"cell 1", "usage: cell ROW COLUMN"},
                   Case{"path 2,1 2;2", "expected R,C"}, Case{"path 2,x", "bad number"},
                   Case{"path", "usage: path"}}) {
        SCOPED_TRACE(k.line);
        const auto result = Run(k.line);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_NE(result.message.find(k.says), std::string::npos) << result.message;
    }
}

}  // namespace
