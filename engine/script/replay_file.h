// Replay files: one recorded session as text, its writer and its reader.
//
// A replay holds what a run starts from (the seed, the command-line options
// that shape the game, the files of the data folder, named states such as a
// random generator's) and every event of the session with the frame it came
// before: input changes, frame times other than 1/30 s, lines that changed the
// game without input or frames, and a short checksum of the game state every
// second. Lines, each ending in '\n':
//
//   coinstack-replay 1            magic and version
//   seed 12345
//   start 0                       session frame the replay starts at (0: the launch)
//   option --screen               one word of the command line per line
//   file GameData.corv 812 BASE64 a data-folder file: name, size, bytes
//   state random 5012 BASE64      a named state the front end restores at the start
//   events 3                      how many event lines follow
//   i 12 {"p":[540,300],"h":1}    input that changed before frame 12 (JSON, changed members)
//   t 12 0x1.2p-5                 the time of the frame after 12 (hex float)
//   l 40 set money 500            a line run between frames 40 and 41
//   s 30 1a2b3c4d                 the game state's checksum after frame 30
//   end 1234                      the session's last frame; nothing may follow
//
// The reader trusts nothing: the whole file is at most kMaxReplayBytes, counts
// and sizes are checked against the lines that are really there, file names
// come from a fixed list, frames never go back, and a missing end line reads
// as a truncated file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::script {

inline constexpr int kReplayVersion = 1;
/// Largest replay file written or read (1 MB).
inline constexpr std::size_t kMaxReplayBytes = 1u << 20;
/// Longest event line's text (an input change, a script line), bytes.
inline constexpr std::size_t kMaxReplayLineBytes = 64u << 10;
/// Most options, files and states of one replay.
inline constexpr std::size_t kMaxReplayOptions = 64;
inline constexpr std::size_t kMaxReplayBlobs = 8;
/// Latest frame a replay may name (about a year at 30 frames a second).
inline constexpr long kMaxReplayFrame = 1'000'000'000;

struct ReplayEvent {
    enum class Kind : char { Input = 'i', FrameTime = 't', Line = 'l', Sum = 's' };
    Kind kind = Kind::Line;
    long frame = 0;
    std::string text;        // Input: the JSON of the changed members; Line: the line
    float dt = 0;            // FrameTime: seconds, > 0 and at most 1
    std::uint32_t sum = 0;   // Sum
};

struct Replay {
    std::uint64_t seed = 0;
    long start = 0;
    std::vector<std::string> options;
    /// Data-folder files (name, bytes); names from ReplayFileNameAllowed.
    std::vector<std::pair<std::string, std::string>> files;
    /// Named states (name, bytes), read by the front end.
    std::vector<std::pair<std::string, std::string>> states;
    std::vector<ReplayEvent> events;
    long end = 0;
};

/// The data-folder files a replay may carry: "GameData.corv", "PlayerPrefs.json",
/// "remote_config.json".
bool ReplayFileNameAllowed(const std::string& name);

/// The header lines (magic to the last state) of `r`, without the events.
std::string EncodeReplayHeader(const Replay& r);
/// One event as its line (with '\n').
std::string EncodeReplayEvent(const ReplayEvent& e);
/// The whole file: header, "events N", the event lines, "end F".
std::string EncodeReplay(const Replay& r);
/// Reads a replay file; false with the reason in `why` (one line, no newline).
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& why);

/// Standard base64 (with padding) and back; Base64Decode is false on any other text.
std::string Base64Encode(std::string_view bytes);
bool Base64Decode(std::string_view text, std::string& out);

}  // namespace engine::script
