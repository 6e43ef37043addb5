// The session's replay, as both front ends and the simulator record it, and
// what a replay needs of the game to be played back.
//
// Every run records itself (engine/script/replay.h): the data folder keeps the
// last five sessions as "replays/last-1.replay" (the newest) to "last-5.replay",
// each rewritten every few seconds while it plays and at the end, so a crash
// leaves the session up to its last write. `--record FILE` writes the same file
// to FILE as well. A session that outgrows 1 MB keeps its last part: the
// replay starts again from a save taken while the board is at rest.
//
// The game's part: the checksum (board, money, targets, target index, coin
// range, game state), the restart point (the live record, the preferences and
// both random generators, only while the board is at rest and no cash or count
// is under way), and for a replay the opening that brings a game started from
// such a save back to where it was cut (the tap that starts play, the coins'
// entrance, the generators restored).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/loop/runtime.h"
#include "engine/storage/background_writer.h"
#include "engine/script/replay.h"
#include "engine/script/script.h"

/// Replays kept in the data folder's "replays" folder.
inline constexpr int kKeptReplays = 5;

/// "<data folder>/replays/last-N.replay".
std::string KeptReplayPath(int n);

/// The command-line words that shape the game (seed aside), for a replay's options.
std::vector<std::string> ReplayOptionWords(const AppOptions& opts);

/// The checksum of the game state the replays compare.
std::uint32_t GameStateChecksum(engine::Runtime& rt);

/// Records one session of `rt`, created before its first frame (the data folder's
/// files are taken as the session starts from them).
class SessionRecording {
public:
    /// `recordPath`: --record FILE (empty: none). `keep`: the data folder's
    /// last-N rotation (off for a replay being played, and for the simulator,
    /// which keeps its own).
    SessionRecording(engine::Runtime& rt, const AppOptions& opts, const std::string& recordPath, bool keep);
    ~SessionRecording();

    engine::script::ReplayRecorder& recorder() { return *recorder_; }
    void BeforeFrame(float dt) { recorder_->BeforeFrame(dt); }
    void AfterFrame() { recorder_->AfterFrame(); }
    /// The last write, waited for.
    void Finish();
    /// Where the data folder's copy goes ("" when it is not kept).
    const std::string& keptPath() const { return keptPath_; }

private:
    std::unique_ptr<engine::script::ReplayRecorder> recorder_;
    std::string keptPath_, recordPath_;
    engine::BackgroundWriter writer_{false};  // rewritten every few seconds: no fsync each time
    bool warned_ = false;
};

/// For a replay that starts inside a session (start > 0): plays the opening on
/// `ctx` (the tap that starts play, frames until the board is at rest) and
/// restores the recorded states. False with the reason when the game does not
/// come to rest.
bool PlayReplayOpening(engine::script::Context& ctx, const engine::script::Replay& r, std::string& why);

/// `coinstack replay FILE [--headless] [--speed N] [--data-dir DIR]`. `window`
/// plays a replay in the window (null in a headless build).
using ReplayWindowFn = int (*)(const AppOptions& opts, const engine::script::Replay& r, float speed);
int RunReplayCli(int argc, char** argv, ReplayWindowFn window);

/// The runtime's options for playing `r` (seed, the recorded options) in `dataDir`,
/// whose files are written from the replay. False with the reason.
bool PrepareReplay(const engine::script::Replay& r, const std::string& dataDir, AppOptions& opts, std::string& why);
