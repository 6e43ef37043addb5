// Session replays on a runtime with no game: which lines and inputs the recorder
// keeps, a recording played back on a fresh runtime to the same input and state,
// frame times, the checksum that stops a drifting replay, and the file format.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/loop/runtime.h"
#include "engine/script/replay.h"
#include "engine/script/replay_file.h"
#include "engine/script/script.h"

using namespace engine;
using namespace engine::script;

namespace {

// The "game state": a counter the `poke N` command adds to, and what the input
// looked like in each frame.
int g_counter = 0;

// Adds one line per Update with the frame number, button, pointer position and frame time, so
// comparing two logs compares what each frame saw. The vector is borrowed and must be set before
// the first frame.
struct InputLog : Component {
    std::vector<std::string>* seen = nullptr;
    void Update() override {
        std::ostringstream s;
        s << Time::frameCount() << (Input::GetMouseButton(0) ? " held " : " free ") << Input::mousePosition().x << ","
          << Input::mousePosition().y << " dt " << Time::deltaTime();
        seen->push_back(s.str());
    }
};

// A runtime with its own temporary data directory. Making one also zeroes the shared counter, so a
// playback can't inherit the recording's total.
struct World {
    std::string dir;
    std::unique_ptr<Runtime> rt;
    std::ostringstream out;
    std::unique_ptr<Context> ctx;
    std::vector<std::string> seen;
    World() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/coinstack-replay-XXXXXX";
        dir = mkdtemp(tmpl);
        RuntimeOptions o;
        o.dataDir = dir;
        rt = std::make_unique<Runtime>(o);
        rt->CreateObject("log")->AddComponent<InputLog>()->seen = &seen;
        g_counter = 0;
    }
    // The context refers to the runtime and goes first. The runtime goes before the members are
    // destroyed, because its InputLog points into seen, and before its data directory is removed.
    ~World() {
        ctx.reset();
        rt.reset();
        std::filesystem::remove_all(dir);
    }
};

void RegisterPoke() {
    RegisterCommand(
        "poke", [](Context&, const std::vector<std::string>& a) { g_counter += ParseInt(a.at(0)); }, "poke N",
        "adds N to the test counter");
}

}  // namespace

TEST(Replay, KeepsInputFrameTimesAndStateLinesAndPlaysThemBack) {
    RegisterPoke();
    Replay recorded;
    std::vector<std::string> session;
    {
        World w;
        ReplayRecorder rec(*w.rt, Replay{});
        rec.checksum = [] { return static_cast<std::uint32_t>(g_counter); };
        float dt = kHeadlessFrameTime;
        // The recorder has to bracket every frame. dt is captured by reference, so the later
        // change to 0.05 reaches both the recorder and the runtime.
        w.ctx = std::make_unique<Context>(*w.rt, w.out, [&] {
            rec.BeforeFrame(dt);
            w.rt->Frame(dt);
            rec.AfterFrame();
        });
        // press, move and release account for three frames and "frames 2" for two, which gives the
        // expected 5. Thirty more put "poke 5" at frame 35, and the three stepped below end the
        // recording at 38.
        std::istringstream script("poke 2\npress 10 20\nmove 30 40\nframes 2\nrelease\ndump\nexpect frame == 5\nframes 30\npoke 5\n");
        ASSERT_EQ(engine::script::Run(*w.ctx, script).exitCode, 0);
        dt = 0.05f;  // a window's real-time frames
        w.ctx->StepFrames(3);
        rec.Finish();
        session = w.seen;
        std::string why;
        ASSERT_TRUE(DecodeReplay(rec.Encoded(), recorded, why)) << why;
    }
    std::vector<std::string> lines;
    for (const ReplayEvent& e : recorded.events)
        if (e.kind == ReplayEvent::Kind::Line) lines.push_back(std::to_string(e.frame) + " " + e.text);
    // Only the lines that changed state without frames or input; dump and expect only looked.
    EXPECT_EQ(lines, (std::vector<std::string>{"0 poke 2", "35 poke 5"}));
    EXPECT_EQ(recorded.end, 38);

    // The counter starts from zero again here, so the final 7 can only come from the replayed
    // lines, 2 + 5.
    World w;
    w.ctx = std::make_unique<Context>(*w.rt, w.out);
    ReplayPlayer player(*w.ctx, recorded, 0, [&](float dt) { w.rt->Frame(dt); });
    player.checksum = [] { return static_cast<std::uint32_t>(g_counter); };
    std::string why;
    while (!player.Done()) ASSERT_TRUE(player.Step(why)) << why;
    ASSERT_TRUE(player.Finish(why)) << why;
    EXPECT_EQ(g_counter, 7);
    EXPECT_EQ(w.seen, session);  // every frame saw the same input and the same frame time
}

TEST(Replay, ADriftStopsAtTheFirstDifferingSecond) {
    RegisterPoke();
    Replay r;
    // The poke makes the counter 1, so the sum at frame 30 matches. The counter turns 9 at frame
    // 45, but that shows only at the next sum, frame 60, well before the end at 90.
    r.events = {{ReplayEvent::Kind::Line, 0, "poke 1", 0, 0},
                {ReplayEvent::Kind::Sum, 30, "", 0, 1},
                {ReplayEvent::Kind::Sum, 60, "", 0, 1}};
    r.end = 90;
    World w;
    w.ctx = std::make_unique<Context>(*w.rt, w.out);
    ReplayPlayer player(*w.ctx, r, 0, [&](float dt) {
        w.rt->Frame(dt);
        if (w.rt->time().frameCount == 45) g_counter = 9;  // this build plays differently
    });
    player.checksum = [] { return static_cast<std::uint32_t>(g_counter); };
    std::string why;
    bool ok = true;
    while (ok && !player.Done()) ok = player.Step(why);
    EXPECT_FALSE(ok);
    EXPECT_EQ(w.rt->time().frameCount, 60);
    EXPECT_NE(why.find("at second 2 (frame 60)"), std::string::npos) << why;
}

// The refusal has to come before the line runs, so the frame count is still 0 afterwards.
TEST(Replay, ALineThatStepsFramesIsRefused) {
    Replay r;
    r.events = {{ReplayEvent::Kind::Line, 0, "frames 100000", 0, 0}};
    r.end = 1;
    World w;
    w.ctx = std::make_unique<Context>(*w.rt, w.out);
    ReplayPlayer player(*w.ctx, r, 0, [&](float dt) { w.rt->Frame(dt); });
    std::string why;
    EXPECT_FALSE(player.Step(why));
    EXPECT_EQ(w.rt->time().frameCount, 0);
    EXPECT_NE(why.find("does not run \"frames\""), std::string::npos) << why;
}

TEST(ReplayFile, WritesAndReadsBackEveryPart) {
    Replay r;
    r.seed = 99;
    r.start = 12;
    r.options = {"--screen", "540x960"};
    // The explicit length of 5 keeps the bytes after the leading zero, which a plain C string
    // would cut off. The second file checks that empty contents survive.
    r.files = {{"GameData.corv", std::string("\0\x01\xff z", 5)}, {"PlayerPrefs.json", ""}};
    r.states = {{"random", "1 2 3"}};
    r.events = {{ReplayEvent::Kind::Input, 12, R"({"p":[1.5,2.0]})", 0, 0},
                {ReplayEvent::Kind::FrameTime, 12, "", 0.0417f, 0},
                {ReplayEvent::Kind::Line, 13, "set money 5", 0, 0},
                {ReplayEvent::Kind::Sum, 30, "", 0, 0xdeadbeef}};
    r.end = 40;
    const std::string text = EncodeReplay(r);
    Replay back;
    std::string why;
    ASSERT_TRUE(DecodeReplay(text, back, why)) << why;
    // Equal text alone would miss a field that the encoder leaves out both times, so the checks
    // below compare some decoded fields directly.
    EXPECT_EQ(EncodeReplay(back), text);
    EXPECT_EQ(back.files[0].second, r.files[0].second);
    EXPECT_FLOAT_EQ(back.events[1].dt, 0.0417f);
    EXPECT_EQ(back.events[3].sum, 0xdeadbeefu);
    // Base64 works in groups of three bytes, so lengths 0 to 6 meet each remainder at least twice:
    // one byte left over takes two padding signs, two bytes take one.
    for (std::size_t n = 0; n < 7; ++n) {  // every padding
        const std::string bytes = std::string("abcdefg").substr(0, n);
        std::string decoded;
        ASSERT_TRUE(Base64Decode(Base64Encode(bytes), decoded));
        EXPECT_EQ(decoded, bytes);
    }
    // Cut anywhere before the end line's newline, the file reads as damaged.
    for (std::size_t cut : {text.size() - 1, text.size() / 2, std::size_t{10}}) {
        EXPECT_FALSE(DecodeReplay(text.substr(0, cut), back, why)) << cut;
        EXPECT_FALSE(why.empty());
    }
    EXPECT_FALSE(DecodeReplay(text + "x\n", back, why));
    EXPECT_NE(why.find("follows the end"), std::string::npos) << why;
}
