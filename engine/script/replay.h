// Session replays: the recorder that writes a run down as it plays, and the
// player that plays a replay back on a fresh runtime (the file format is in
// replay_file.h).
//
// A run is deterministic from its seed, its starting files and what reached it
// between frames, so that is all a replay keeps:
// - input: before each frame the input state is compared with what the last
//   frame left; the members that changed are kept (whoever fed them: SDL, a
//   script line, the debug console);
// - the frame's time when it is not the headless 1/30 s (the window's real time,
//   the simulator's fast-forward);
// - lines that changed the game without stepping a frame or feeding input
//   (`set money 500`, `set-cell …`, `pause`): RunLine's observer sees every line,
//   and one that stepped frames or fed input is already kept as frames and input.
//   Lines that only look (`dump`, `expect`, `help`) or belong to the window
//   (`screenshot`, …) are left out; so is `quit`, which ends the recording;
// - every kSumFrames frames a checksum of the game state, which the player
//   compares: a replay that drifts (an older build, a fault) stops at the first
//   second that differs.
//
// The recorder knows nothing of the game: the front end gives it the checksum,
// the sink the file goes to and, for a long session, the restart point (a save
// to start from, taken when the game is at rest, after which the events before
// it are dropped so that the file stays under its budget).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"
#include "engine/loop/runtime.h"
#include "engine/script/replay_file.h"
#include "engine/script/script.h"

namespace engine::script {

/// Frames between two checksums: one second headless.
inline constexpr long kSumFrames = 30;
/// Real seconds between two writes of the file while recording (a crash loses at
/// most these): real time, so a headless run, far faster than play, writes rarely.
inline constexpr double kFlushSeconds = 5.0;

/// The input state as a JSON object with one short member per field.
nlohmann::json InputJson(const InputState& in);
/// True when every field InputJson writes is the same (no JSON is built: this runs
/// twice a frame while recording).
bool SameInput(const InputState& a, const InputState& b);
/// Sets the members `changes` names (as InputJson writes them); false with the
/// reason on a member of the wrong shape (nothing of that member is set).
bool ApplyInputJson(InputState& in, const nlohmann::json& changes, std::string& why);

class ReplayRecorder : public LineObserver {
public:
    /// Starts recording `rt` from `start` (seed, options, files; its events and
    /// end are ignored). Installs itself as the line observer.
    ReplayRecorder(Runtime& rt, Replay start);
    ~ReplayRecorder() override;
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    /// The game state's checksum (kept every kSumFrames frames); unset: none kept.
    std::function<std::uint32_t()> checksum;
    /// Called with the whole file at every write (every kFlushSeconds, Flush, Finish).
    std::function<void(const std::string& bytes)> write;
    /// For a session that outgrows the budget: fills `start`'s files and states when
    /// the game can be started there (false: not now, asked again next frame).
    std::function<bool(Replay& start)> restartPoint;
    /// Largest file written, bytes.
    std::size_t budget = kMaxReplayBytes;

    /// Before each frame, with the time it will run for.
    void BeforeFrame(float dt);
    /// After each frame.
    void AfterFrame();
    /// A line the front end ran itself between frames (the window's pause and resume).
    void Note(const std::string& line);
    /// Writes the file now.
    void Flush();
    /// The session ended: the last write.
    void Finish();

    /// The file as it would be written now.
    std::string Encoded() const;
    /// The session frame the replay starts at (0 until a restart point).
    long start() const { return start_.start; }

    // LineObserver
    void LineStarts(Context& ctx, const std::string& line) override;
    void LineEnded(Context& ctx, const std::string& line, const Outcome& outcome) override;

private:
    void Add(const ReplayEvent& e);

    Runtime& rt_;
    Replay start_;
    std::string header_;
    std::string body_;
    std::size_t count_ = 0;
    InputState expected_;  // the input as the last frame left it
    struct Open {
        long frame;
        InputState input;
    };
    std::vector<Open> open_;  // lines running (a queued line runs inside another's frames)
    bool full_ = false;       // the budget is spent: nothing more is kept
    bool finished_ = false;
    std::chrono::steady_clock::time_point lastFlush_ = std::chrono::steady_clock::now();
};

class ReplayPlayer {
public:
    /// Plays `r` on ctx's runtime, whose frame `offset` stands for the replay's start
    /// frame. `frame(dt)` runs one frame (the window draws it too).
    ReplayPlayer(Context& ctx, const Replay& r, long offset, std::function<void(float dt)> frame);

    /// The game state's checksum, compared with the recorded ones.
    std::function<std::uint32_t()> checksum;

    /// Runs what the recording has before the next frame (checksums due, lines,
    /// input, the frame's time), then the frame. False with the reason in `why`
    /// when the game drifted from the recording or a recorded line failed.
    bool Step(std::string& why);
    /// True once the session's last frame has run.
    bool Done() const;
    /// What the recording has after its last frame (checksums, lines); false as Step.
    bool Finish(std::string& why);
    /// The session frame the runtime is at.
    long SessionFrame() const;

private:
    bool RunGap(float& dt, std::string& why);

    Context& ctx_;
    const Replay& r_;
    long offset_;
    std::function<void(float)> frame_;
    std::size_t next_ = 0;
};

}  // namespace engine::script
