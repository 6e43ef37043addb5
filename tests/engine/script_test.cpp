// The command language: words, timing, input taking effect in the next frame,
// clicks through the UI, expect paths and operators, registered commands.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/loop/runtime.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace engine::script;

namespace {

// Records what the input looked like in each Update.
struct InputProbe : Component {
    // One entry for each Update in the form "frame: flags @x,y", for example "2: down held @10,20"
    // when a press arrives.
    std::vector<std::string> seen;
    void Update() override {
        std::ostringstream s;
        s << Time::frameCount() << ":";
        if (Input::GetMouseButtonDown(0)) s << " down";
        if (Input::GetMouseButton(0)) s << " held";
        if (Input::GetMouseButtonUp(0)) s << " up";
        // Asks for upper-case names, while the script below types "key w" and "keys W a", so the
        // command has to accept either case.
        if (Input::GetKeyDown("W")) s << " W";
        if (Input::GetKeyDown("A")) s << " A";
        s << " @" << Input::mousePosition().x << "," << Input::mousePosition().y;
        seen.push_back(s.str());
    }
};

// Records the application-wide hooks. The log pointer has no default target, so it must be set
// before a hook can run.
struct HookProbe : Component {
    std::vector<std::string>* log = nullptr;
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

// Runs script text against a real runtime with its own temporary data folder. The runtime, context
// and output stay in place between RunText calls, so frame counts and printed text add up within a
// test.
class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/coinstack-script-XXXXXX";
        dir = mkdtemp(tmpl);
        RuntimeOptions o;
        o.dataDir = dir;
        rt = std::make_unique<Runtime>(o);
        ctx = std::make_unique<Context>(*rt, out);
    }
    void TearDown() override {
        // The context was built on a reference to the runtime, so it goes first. The folder is
        // removed last because the runtime's data lives there.
        ctx.reset();
        rt.reset();
        std::filesystem::remove_all(dir);
    }
    // Each call is a script of its own, so line numbers in messages start again at 1 while the
    // runtime keeps its frame count.
    Outcome RunText(const std::string& text) {
        std::istringstream in(text);
        return engine::script::Run(*ctx, in);
    }
    std::string dir;
    std::unique_ptr<Runtime> rt;
    std::ostringstream out;
    std::unique_ptr<Context> ctx;
};

}  // namespace

TEST(ScriptWords, QuotesAndComments) {
    EXPECT_EQ(SplitWords("  click  \"Merge Button\"  # the merge"),
              (std::vector<std::string>{"click", "Merge Button"}));
    EXPECT_EQ(SplitWords("# only a comment"), std::vector<std::string>{});
    // A # opens a comment only at the start of a word. Inside one, as in a#b, it is an ordinary
    // character.
    EXPECT_EQ(SplitWords("expect a#b == 1"), (std::vector<std::string>{"expect", "a#b", "==", "1"}));
    // A quote left open is an error and does not simply run to the end of the line.
    EXPECT_THROW(SplitWords("click \"open"), Error);
    EXPECT_EQ(ParseInt("-12"), -12);
    EXPECT_FLOAT_EQ(ParseFloat("2.5"), 2.5f);
    // The whole word must be an integer in range: trailing letters, a fraction and a value too big
    // for 32 bits are refused, not cut short.
    for (const char* bad : {"", "1x", "2.5", "99999999999", "nan"}) EXPECT_THROW(ParseInt(bad), Error) << bad;
    for (const char* bad : {"", "1x", "1e999", "nan", "inf"}) EXPECT_THROW(ParseFloat(bad), Error) << bad;
}

TEST_F(ScriptTest, FramesAndWaitAdvanceWholeThirtiethsOfASecond) {
    // Waits are turned into frames of 1/30 s and rounded up: 0.5 s is 15 frames, while 0.01 s is
    // 0.3 of a frame and takes 1. A wait of zero steps nothing.
    struct Case {
        const char* line;
        long frames;
    } cases[] = {{"frames 7", 7}, {"wait 1", 30}, {"wait 0.5", 15}, {"wait 0.01", 1}, {"wait 0", 0}, {"frames 0", 0}};
    // The cases share one runtime, so the expected count is a running sum: 7, 37, 52, 53, and then
    // 53 twice more for the zero cases.
    long total = 0;
    for (const auto& c : cases) {
        ASSERT_EQ(RunText(c.line).exitCode, 0) << c.line;
        total += c.frames;
        EXPECT_EQ(rt->time().frameCount, total) << c.line;
    }
    RunText("dump");
    EXPECT_NE(out.str().find("\"frame\":" + std::to_string(total)), std::string::npos) << out.str();
    // Compared with a tolerance because the time is made of 53 steps of 1/30 s, which a float
    // can't hold exactly.
    EXPECT_NEAR(ctx->Dump()["time"].get<double>(), total / 30.0, 1e-4);
}

TEST_F(ScriptTest, InputCommandsTakeEffectInTheFrameTheyStep) {
    auto* probe = rt->CreateObject("probe")->AddComponent<InputProbe>();
    // Becomes frame 1, and the probe updates in it too, which gives the first expected entry with
    // no input.
    rt->Frame(1.0f / 30);  // Start
    // Each input command steps a frame of its own, so the six lines cover frames 2 to 7. Down, up
    // and the key presses last for one frame each, while held stays from the press until the
    // release.
    ASSERT_EQ(RunText("press 10 20\nmove 30 40\nrelease\nkey w\nkeys W a\nframes 1\n").exitCode, 0);
    const std::vector<std::string> want = {
        "1: @0,0",          "2: down held @10,20", "3: held @30,40", "4: up @30,40",
        "5: W @30,40",      "6: W A @30,40",       "7: @30,40",
    };
    EXPECT_EQ(probe->seen, want);
}

TEST_F(ScriptTest, ClickPressesAndReleasesOnTheCentreOfAShownElement) {
    rt->Batch([&] {
        Object* es = rt->CreateObject("EventSystem");
        es->AddComponent<EventSystem>();
        Object* canvas = rt->CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        Object* btn = rt->CreateObject("Play Button");
        btn->transform()->SetParent(canvas->transform(), false);
        // Without an offset the button sits at the centre of the canvas, so the pointer check can
        // expect (540, 960), half of a 1080 by 1920 screen.
        btn->AddComponent<RectTransform>()->sizeDelta = {200, 100};
        btn->AddComponent<Image>();
        btn->AddComponent<Button>();
        Object* hidden = rt->CreateObject("Hidden Button");
        hidden->transform()->SetParent(canvas->transform(), false);
        hidden->AddComponent<RectTransform>();
        hidden->SetActive(false);
    });
    int clicks = 0;
    rt->Find("Play Button")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    rt->Frame(1.0f / 30);
    // Baseline for the cost of a click: one frame for the press and one for the release.
    const long before = rt->time().frameCount;
    Outcome o = RunText("click \"Play Button\"\n");
    EXPECT_EQ(o.exitCode, 0) << o.message;
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rt->time().frameCount, before + 2);
    EXPECT_EQ(rt->input().pointer, Vec2(540, 960));  // centre of the screen-centred button

    // The name is not quoted here, yet the message shows that click joined its words into 'Hidden
    // Button'.
    o = RunText("frames 1\nclick Hidden Button\nframes 1\n");
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.message, "script line 2: click: 'Hidden Button' is not shown");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptTest, ExpectComparesDumpPathsWithEveryOperator) {
    // Adds a section to the dumped state for expect to look into. Path parts that are numbers
    // index arrays, so t.cells.1.0 takes the second row, {3, 4}, and its first value, 3.
    RegisterDump([](nlohmann::json& s) {
        s["t"] = {{"n", 5}, {"f", 2.5}, {"s", "PLAYING"}, {"b", true}, {"cells", {{1, 2}, {3, 4}}}, {"num", "12"}};
    });
    // Exit 0 means the comparison holds, 1 that it fails, and 2 that the line itself is malformed,
    // such as an unknown operator or a missing value. A missing path, an index past the end, or
    // ordering text against a number counts as a failed comparison, not as an error.
    struct Case {
        const char* line;
        int exit;
    } cases[] = {
        {"expect t.n == 5", 0},          {"expect t.n != 5", 1},        {"expect t.n < 6", 0},
        {"expect t.n < 5", 1},           {"expect t.n <= 5", 0},        {"expect t.n > 4.5", 0},
        {"expect t.n >= 5.0", 0},        {"expect t.n > 5", 1},         {"expect t.f == 2.5", 0},
        {"expect t.s == PLAYING", 0},    {"expect t.s != PAUSE", 0},    {"expect t.s == 5", 1},
        {"expect t.s < 5", 1},           {"expect t.b == true", 0},     {"expect t.b == false", 1},
        {"expect t.cells.1.0 == 3", 0},  {"expect t.cells.2.0 == 3", 1}, {"expect t.num == 12", 0},
        {"expect t.missing == 1", 1},    {"expect t.n ~ 5", 2},          {"expect t.n ==", 2},
        {"expect frame >= 0", 0},
    };
    for (const auto& c : cases) {
        const Outcome o = RunText(c.line);
        EXPECT_EQ(o.exitCode, c.exit) << c.line << " -> " << o.message;
    }
    // The message gives both the actual value and the expected side, so a failed run can be
    // understood without a dump.
    EXPECT_EQ(RunText("frames 3\nexpect t.n > 7\n").message, "expect failed at line 2: t.n is 5, expected > 7");
    EXPECT_EQ(RunText("expect t.s == PAUSE").message, "expect failed at line 1: t.s is PLAYING, expected == PAUSE");
    EXPECT_EQ(RunText("expect t.nope == 1").message, "expect failed at line 1: t.nope is missing, expected == 1");
}

TEST_F(ScriptTest, ErrorsNameTheLineAndStopTheRun) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"frames 1\n\n# note\nfoo 1\nframes 5\n", "script line 4: unknown command 'foo'"},
        {"frames x", "script line 1: bad number 'x'"},
        {"frames -1", "script line 1: frames: the count must be 0 or more"},
        {"press 1", "script line 1: usage: press X Y"},
        {"wait soon", "script line 1: bad number 'soon'"},
        {"frames 2000000000", "script line 1: frames: too many (at most 10000000)"},
        {"wait 1e9", "script line 1: wait: too long"},
    };
    for (const auto& c : cases) {
        const long before = rt->time().frameCount;
        const Outcome o = RunText(c.text);
        EXPECT_EQ(o.exitCode, 2) << c.text;
        EXPECT_EQ(o.message, c.message);
        // The one allowed frame comes from the first case, where "frames 1" precedes the bad line.
        // The other cases must be refused before they step at all.
        EXPECT_LE(rt->time().frameCount, before + 1) << c.text;  // nothing after the bad line ran
    }
}

TEST_F(ScriptTest, RegisteredCommandsGetTheirWordsAndReportErrors) {
    std::vector<std::string> got;
    // The handler gets the words after the command's name, so "set-money 150" arrives as one
    // argument. It holds got by reference and may run only while this test's vector exists.
    RegisterCommand(
        "set-money",
        [&](Context& c, const std::vector<std::string>& a) {
            if (a.size() != 1) throw Error("usage: set-money N");
            got.push_back(a[0] + "@" + std::to_string(c.line()));
        },
        "set-money N", "set the money");
    EXPECT_EQ(RunText("frames 1\nset-money 150\n").exitCode, 0);
    EXPECT_EQ(got, std::vector<std::string>{"150@2"});
    const Outcome o = RunText("set-money");
    // An Error thrown by a handler is treated like a built-in one: exit code 2, with the script
    // line put in front of its text.
    EXPECT_EQ(o.exitCode, 2);
    EXPECT_EQ(o.message, "script line 1: usage: set-money N");
    const auto names = CommandNames();
    EXPECT_NE(std::find(names.begin(), names.end(), "set-money"), names.end());
}

TEST_F(ScriptTest, PauseResumeAndQuitRunTheApplicationHooks) {
    std::vector<std::string> log;
    rt->CreateObject("hooks")->AddComponent<HookProbe>()->log = &log;
    // The foo after quit would give exit code 2, so a result of 0 shows that the run ended at
    // quit.
    const Outcome o = RunText("pause\nresume\nquit\nfoo\n");
    EXPECT_EQ(o.exitCode, 0);
    EXPECT_TRUE(o.quit);
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
}
