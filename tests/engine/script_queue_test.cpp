// Lines queued by the game (a debug console) run between frames on the
// script's own frames, in order, and report what they did.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/script/script.h"

using namespace engine;
using namespace engine::script;

namespace {

// Queues its lines during the Update of the frame it is told to, recording the
// frame number each line's result came back at.
struct LineTyper : Component {
    long atFrame = 2;
    std::vector<std::string> lines;
    std::vector<std::string>* results = nullptr;
    void Update() override {
        if (Time::frameCount() != atFrame) return;
        for (const std::string& l : lines)
            QueueLine(l, [this, l](const Outcome& o, const std::string& output) {
                results->push_back(l + " -> " + std::to_string(o.exitCode) + " at " +
                                   std::to_string(Time::frameCount()) + (output.empty() ? "" : " printed"));
            });
    }
};

TEST(ScriptQueue, QueuedLinesRunAfterTheFrameOnTheScriptsFramesInOrder) {
    Runtime rt;
    std::ostringstream out;
    Context ctx(rt, out);
    std::vector<std::string> results;
    auto* typer = Object::Create("Typer")->AddComponent<LineTyper>();
    typer->results = &results;
    typer->lines = {"frames 3", "dump", "nonsense", "quit", "frames 5"};
    ctx.StepFrames(10);
    // Typed during frame 2: after it, `frames 3` runs frames 3..5 (without running
    // the queue again inside them), the others follow; `quit` ends the run, so the
    // last line and the remaining frames never run.
    EXPECT_EQ(results, (std::vector<std::string>{"frames 3 -> 0 at 5", "dump -> 0 at 5 printed",
                                                 "nonsense -> 2 at 5", "quit -> 0 at 5"}));
    EXPECT_TRUE(ctx.quit);
    EXPECT_EQ(rt.time().frameCount, 5);
    EXPECT_EQ(out.str(), "");  // a queued dump prints to its line's result, not the script's output
}

}  // namespace
