// Script: the line-based command language shared by the headless runner, the
// window's --script option, the debug console and end-to-end tests.
//
// Sections: errors and numbers · the context · registering commands and dump
// keys · running a script · lines typed in the game.
//
// One command a line; words are split at spaces ("double quotes" keep spaces
// inside a word); a word starting with '#' begins a comment. Built-in
// commands:
//   frames N                 step N frames
//   wait SECONDS             step whole frames, rounded up (wait 1 = 30 frames headless)
//   press X Y | move X Y | release   the primary pointer, screen pixels, y down
//   touch ID down|move|up X Y   a finger (several at once); the first one down
//                            drives the primary pointer, as on a phone
//   wheel STEPS              mouse-wheel steps (positive: away from the player)
//   key K | keys K1 K2 …     keys pressed in the same frame ("A", "SPACE", …)
//   click NAME               press and release on the centre of a shown UI element
//   dump                     one line of JSON with the state (frame, time, scene + registered keys)
//   expect PATH OP VALUE     PATH: dot path into the dump (board.cells.2.3.n);
//                            OP: == != < <= > >=; VALUE: a number or a word
//   pause | resume           the application's pause hooks
//   quit                     the quit hooks, then the run ends (exit 0)
//   help                     lists every command with its usage and what it does
// A command that acts (press, move, release, touch, wheel, key, keys) feeds its input and
// steps one frame, so its effect shows in the next dump; click steps two
// (press, then release).
//
// Exit codes of a run: 0 ran through (or quit), 1 an expect failed
// ("expect failed at line N: PATH is X, expected OP Y"), 2 a script error
// ("script line N: unknown command 'foo'", a bad number, a missing file).
#pragma once

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/loop/runtime.h"

namespace engine::script {

// ============================================================ errors and numbers

/// A script error (exit 2). The runner adds "script line N: " in front.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Whole decimal number; throws Error("bad number 'x'") otherwise.
int ParseInt(const std::string& s);
/// Decimal number (finite); throws Error("bad number 'x'") otherwise.
float ParseFloat(const std::string& s);

/// Frame time of a headless run: exactly 1/30 s.
inline constexpr float kHeadlessFrameTime = 1.0f / 30.0f;
/// Most frames one `frames` or `wait` line may step (about 3.9 days of game time headless).
inline constexpr int kMaxScriptFrames = 10'000'000;

// ============================================================ the context

/// What a command works on: the runtime, the way to step a frame, and where
/// dumps go.
class Context {
public:
    /// `stepFrame` runs one frame (the window renders it too); empty: a
    /// headless frame of kHeadlessFrameTime. `out` receives dump lines.
    Context(Runtime& runtime, std::ostream& out, std::function<void()> stepFrame = {});

    Runtime& rt;
    std::ostream& out;

    /// Runs `n` frames (fewer once the runtime is asked to quit); the lines queued
    /// by the game during a frame run right after it (RunQueuedLines).
    void StepFrames(int n);
    /// Seconds of one frame (for `wait`); headless 1/30.
    float frameTime = kHeadlessFrameTime;

    /// Pointer and keys: feed the input, then step one frame.
    void Press(Vec2 px);
    void Move(Vec2 px);
    void Release();
    void Key(const std::string& key);
    void Keys(const std::vector<std::string>& keys);

    /// The state as the `dump` command prints it.
    nlohmann::json Dump();
    /// The script line being run (1-based; 0 outside a script).
    int line() const { return line_; }
    void SetLine(int n) { line_ = n; }

    /// Set by `quit`: the run ends after this line.
    bool quit = false;

private:
    std::function<void()> step_;
    int line_ = 0;
};

// ============================================================ registering commands and dump keys

using Command = std::function<void(Context&, const std::vector<std::string>& args)>;

/// Adds (or replaces) a command; `args` exclude the command word. A command
/// signals a bad line by throwing Error. `help` shows each command on one line:
/// its `usage` ("set-cell ROW COLUMN VALUE AMOUNT") and what it does (`summary`).
void RegisterCommand(const std::string& name, Command command, const std::string& usage,
                     const std::string& summary);
/// The text `help` prints: one line per command, sorted by name.
std::string HelpText();
/// Adds keys to every dump (called in registration order).
void RegisterDump(std::function<void(nlohmann::json& state)> addKeys);
/// Runs `shown` after each `dump` line is written (not after an expect's look), for
/// keys that list what happened since the previous dump.
void RegisterDumpShown(std::function<void()> shown);
/// Names of every command, sorted.
std::vector<std::string> CommandNames();

// ============================================================ running a script

/// Outcome of running script text.
struct Outcome {
    int exitCode = 0;     // 0, 1 or 2 as above
    std::string message;  // the stderr message of a failure ("" when 0)
    bool quit = false;    // ended by `quit`
};

/// The longest line a script may hold, in bytes: a longer one is refused (exit 2)
/// before it is split into words.
inline constexpr std::size_t kMaxLineBytes = 1u << 20;

/// Runs one line (line number `lineNo`); failures come back in the outcome.
Outcome RunLine(Context& ctx, const std::string& line, int lineNo);
/// Runs every line of `in` until the end, a `quit`, a failed expect or an error.
Outcome Run(Context& ctx, std::istream& in);
/// The same over lines from `nextLine`, which returns false when there are no more.
Outcome Run(Context& ctx, const std::function<bool(std::string& line)>& nextLine);

/// Splits a line into words (quotes, comments) as the runner does.
std::vector<std::string> SplitWords(const std::string& line);

/// Sees every line RunLine runs, before and after it (the session recorder).
class LineObserver {
public:
    virtual ~LineObserver() = default;
    virtual void LineStarts(Context& ctx, const std::string& line) = 0;
    virtual void LineEnded(Context& ctx, const std::string& line, const Outcome& outcome) = 0;
};
/// Installs the one observer (null: none). The caller keeps it alive while installed.
void SetLineObserver(LineObserver* observer);

// ============================================================ lines typed in the game

/// What a queued line did: its outcome and what it printed (dump lines).
using LineDone = std::function<void(const Outcome& outcome, const std::string& output)>;
/// Queues a line typed in the game (the development build's debug console) in
/// the current runtime. Queued lines run between frames, never inside one, so
/// a line may step frames itself (`frames 3`, `key N`, `click …`); `done` runs
/// right after its line.
void QueueLine(std::string line, LineDone done = {});
/// Runs the lines queued in ctx's runtime, in order, on ctx's frames.
/// Context::StepFrames calls it after every frame; a front end that steps
/// frames without a Context calls it between frames. A `quit` line sets ctx.quit.
void RunQueuedLines(Context& ctx);
/// Lines waiting in the current runtime.
int QueuedLineCount();

}  // namespace engine::script
