// Session replays: the input as JSON, the recorder, the player (see replay.h).
//
// Sections: input · the recorder · the player.
#include "engine/script/replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>

#include "engine/core/json_limits.h"
#include "engine/storage/log.h"

namespace engine::script {

using nlohmann::json;

// ============================================================ input

namespace {

json Pair(Vec2 v) { return json::array({v.x, v.y}); }

// An unordered set has no fixed iteration order. Sorting makes equal sets give equal JSON, which
// the member comparison in BeforeFrame relies on.
json Sorted(const std::unordered_set<std::string>& keys) {
    std::vector<std::string> v(keys.begin(), keys.end());
    std::sort(v.begin(), v.end());
    return v;
}

// A coordinate as the session had it: any float; JSON has no NaN or infinity, so
// those were written as null and read back as NaN (the game got them and coped).
bool ReadCoordinate(const json& j, float& out) {
    if (j.is_null()) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (!j.is_number()) return false;
    out = j.get<float>();
    return true;
}

// Writes to out only when both coordinates were read, so a bad pair leaves the old value in place.
bool ReadPair(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    Vec2 v;
    if (!ReadCoordinate(j[0], v.x) || !ReadCoordinate(j[1], v.y)) return false;
    out = v;
    return true;
}

// Accepts at most 64 names of at most 32 bytes each; the set is built aside and replaces out only
// when every name has passed.
bool ReadKeys(const json& j, std::unordered_set<std::string>& out) {
    if (!j.is_array() || j.size() > 64) return false;
    std::unordered_set<std::string> keys;
    for (const json& k : j) {
        if (!k.is_string() || k.get_ref<const std::string&>().size() > 32) return false;
        keys.insert(k.get<std::string>());
    }
    out = std::move(keys);
    return true;
}

/// Commands whose lines a replay never keeps: they only look, belong to a window,
/// or write files outside the data folder (the level editor's layouts).
bool LeftOut(const std::string& command) {
    static const char* const kNames[] = {"dump",   "expect",      "help",  "quit", "screenshot", "screen-rect",
                                         "still-layer-check", "window-event", "editor"};
    return std::find(std::begin(kNames), std::end(kNames), command) != std::end(kNames);
}

/// Commands a replay's line may not run: they step frames or feed input, which a
/// replay keeps as frames and input (a damaged file naming one is refused).
bool StepsFrames(const std::string& command) {
    static const char* const kNames[] = {"frames", "wait",  "press", "move", "release",    "touch",       "wheel",
                                         "key",    "keys",  "click", "cell", "path",       "mouse-drag",  "mouse-click",
                                         "finger-tap", "quit"};
    return std::find(std::begin(kNames), std::end(kNames), command) != std::end(kNames);
}

// First word of a line, or empty when the line is blank or SplitWords throws. The recorder drops a
// line with no command; the player passes it on to RunLine, whose outcome then decides.
std::string CommandOf(const std::string& line) {
    try {
        const std::vector<std::string> words = SplitWords(line);
        return words.empty() ? std::string() : words[0];
    } catch (const Error&) {
        return std::string();
    }
}

}  // namespace

// Member names are case sensitive: "k" holds the keys down and "K" the keys held. A touch is a
// flat array of six values whose order has to match what ApplyInputJson reads under "T".
json InputJson(const InputState& in) {
    json touches = json::array();
    for (const Touch& t : in.touches)
        touches.push_back({t.fingerId, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y,
                           static_cast<int>(t.phase)});
    return {{"p", Pair(in.pointer)},     {"h", in.held},           {"d", in.downThisFrame},
            {"u", in.upThisFrame},       {"T", std::move(touches)}, {"k", Sorted(in.keysDown)},
            {"K", Sorted(in.keysHeld)},  {"S", Pair(in.screen)},   {"w", in.scrollDelta},
            {"x", in.typedText},         {"m", in.textInput},      {"f", in.primaryFinger}};
}

bool SameInput(const InputState& a, const InputState& b) {
    // Floats compared by their bits, as the JSON would tell them apart (NaN included).
    auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    auto pair = [&](Vec2 x, Vec2 y) { return same(x.x, y.x) && same(x.y, y.y); };
    if (!pair(a.pointer, b.pointer) || a.held != b.held || a.downThisFrame != b.downThisFrame ||
        a.upThisFrame != b.upThisFrame || !pair(a.screen, b.screen) || !same(a.scrollDelta, b.scrollDelta) ||
        a.typedText != b.typedText || a.textInput != b.textInput || a.primaryFinger != b.primaryFinger ||
        a.keysDown != b.keysDown || a.keysHeld != b.keysHeld || a.touches.size() != b.touches.size())
        return false;
    for (size_t i = 0; i < a.touches.size(); ++i) {
        const Touch &x = a.touches[i], &y = b.touches[i];
        if (x.fingerId != y.fingerId || x.phase != y.phase || !pair(x.position, y.position) ||
            !pair(x.deltaPosition, y.deltaPosition))
            return false;
    }
    return true;
}

// Sets only the members named in the change; the others keep their values, which is how a recorded
// difference is laid over the current input. Members are applied one at a time, so a failure
// leaves the earlier ones changed; RunGap ends with an error then.
bool ApplyInputJson(InputState& in, const json& changes, std::string& why) {
    if (!changes.is_object()) {
        why = "an input change is not an object";
        return false;
    }
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        const std::string& key = it.key();
        const json& v = it.value();
        bool ok = true;
        if (key == "p") ok = ReadPair(v, in.pointer);
        else if (key == "S") ok = ReadPair(v, in.screen);
        else if (key == "h" || key == "d" || key == "u" || key == "m") {
            ok = v.is_boolean();
            if (ok) (key == "h" ? in.held : key == "d" ? in.downThisFrame : key == "u" ? in.upThisFrame : in.textInput) = v.get<bool>();
        } else if (key == "k") ok = ReadKeys(v, in.keysDown);
        else if (key == "K") ok = ReadKeys(v, in.keysHeld);
        else if (key == "w") {
            // Any value strictly between -1e6 and 1e6 passes. Unlike a coordinate, a null is
            // refused here.
            ok = v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) < 1e6;
            if (ok) in.scrollDelta = v.get<float>();
        } else if (key == "x") {
            ok = v.is_string() && v.get_ref<const std::string&>().size() <= 4096;
            if (ok) in.typedText = v.get<std::string>();
        } else if (key == "f") {
            ok = v.is_number_integer() && v.get<long long>() >= -1 && v.get<long long>() < 1000;
            if (ok) in.primaryFinger = v.get<int>();
        } else if (key == "T") {
            // Up to 16 touches are gathered aside, and the list is replaced as a whole only if
            // each one passes; an empty array clears it.
            ok = v.is_array() && v.size() <= 16;
            std::vector<Touch> touches;
            for (size_t i = 0; ok && i < v.size(); ++i) {
                const json& t = v[i];
                ok = t.is_array() && t.size() == 6 && t[0].is_number_integer() && t[5].is_number_integer();
                Touch touch;
                ok = ok && ReadPair(json::array({t[1], t[2]}), touch.position) &&
                     ReadPair(json::array({t[3], t[4]}), touch.deltaPosition);
                if (!ok) break;
                const long long id = t[0].get<long long>(), phase = t[5].get<long long>();
                // The phase is checked against the last accepted enum value before the cast, so a
                // number beyond Canceled never becomes a TouchPhase.
                ok = id >= 0 && id < 1000 && phase >= 0 && phase <= static_cast<int>(TouchPhase::Canceled);
                touch.fingerId = static_cast<int>(id);
                touch.phase = static_cast<TouchPhase>(phase);
                touches.push_back(touch);
            }
            if (ok) in.touches = std::move(touches);
        } else {
            why = "an input change names an unknown member \"" + key.substr(0, 16) + "\"";
            return false;
        }
        if (!ok) {
            why = "an input change has a bad \"" + key + "\"";
            return false;
        }
    }
    return true;
}

// ============================================================ the recorder

ReplayRecorder::ReplayRecorder(Runtime& rt, Replay start) : rt_(rt), start_(std::move(start)) {
    // Events in the given start are dropped because this recorder builds its own event text in
    // body_. The frame count now becomes the frame the replay starts from, and has to be set
    // before the header is encoded.
    start_.events.clear();
    start_.start = rt_.time().frameCount;
    header_ = EncodeReplayHeader(start_);
    // Input already present at this moment is the baseline; the first frame records only what
    // differs from it.
    expected_ = rt_.input();
    SetLineObserver(this);
}

// The observer is a raw pointer to this recorder, so it is cleared before the object goes away.
ReplayRecorder::~ReplayRecorder() { SetLineObserver(nullptr); }

void ReplayRecorder::Add(const ReplayEvent& e) {
    if (full_ || finished_) return;
    std::string line = EncodeReplayEvent(e);
    // Room for the events line and the end line.
    if (header_.size() + body_.size() + line.size() + 64 > budget) {
        // After the first event that does not fit, nothing more is added, even a shorter one. The
        // kept text thus has no hole in the middle; only a restart in AfterFrame opens it again.
        full_ = true;
        Debug::LogWarning("Replay: the session outgrew " + std::to_string(budget) +
                          " bytes with no point to restart from; the replay ends at frame " +
                          std::to_string(rt_.time().frameCount));
        return;
    }
    body_ += line;
    ++count_;
}

// Records what was fed in since the last frame. expected_ was copied when that frame ended, so
// changes the frame itself made to the input are not recorded; the replayed frame makes them
// again.
void ReplayRecorder::BeforeFrame(float dt) {
    const long n = rt_.time().frameCount;
    if (!SameInput(rt_.input(), expected_)) {
        const json now = InputJson(rt_.input()), before = InputJson(expected_);
        json changed = json::object();
        // Only members that differ are kept: if just the pointer moved to (3, 4), the text is
        // {"p":[3.0,4.0]}.
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!before.contains(it.key()) || before[it.key()] != it.value()) changed[it.key()] = it.value();
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Input;
        e.frame = n;
        e.text = changed.dump();
        Add(e);
    }
    // The usual frame time is left out, since ReplayPlayer::Step assumes it unless an event says
    // otherwise.
    if (dt != kHeadlessFrameTime) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::FrameTime;
        e.frame = n;
        e.dt = dt;
        Add(e);
    }
}

void ReplayRecorder::AfterFrame() {
    // Taken before anything else here, so input that arrives between this frame and the next shows
    // up as a difference in BeforeFrame.
    expected_ = rt_.input();
    const long m = rt_.time().frameCount;
    // The sum carries the count reached after the frame, so the player compares it in the gap
    // before the next frame, ahead of the lines and input recorded there.
    if (checksum && m % kSumFrames == 0) {
        ReplayEvent e;
        e.kind = ReplayEvent::Kind::Sum;
        e.frame = m;
        e.sum = checksum();
        Add(e);
    }
    // A long session starts its replay again from a save once half the budget is used,
    // so that the file keeps the session's last part.
    if (restartPoint && header_.size() + body_.size() > budget / 2 && !finished_) {
        // The restart works on a copy, so when restartPoint returns false or the new header is too
        // large, the current recording goes on untouched and the next frame tries again.
        Replay next = start_;
        next.files.clear();
        next.states.clear();
        if (restartPoint(next)) {
            next.start = m;
            const std::string header = EncodeReplayHeader(next);
            // The new header must itself stay under the threshold that brought us here, or every
            // following frame would restart again. With a budget of 1000, a restart is tried above
            // 500 bytes and accepts a header of up to 435.
            if (header.size() + 64 < budget / 2) {
                start_ = std::move(next);
                header_ = header;
                body_.clear();
                count_ = 0;
                full_ = false;
                // The emptied body gets a sum at once, so a replay checks the state it restored
                // before its first frame runs. A sum added above for this same frame went away
                // with the old body.
                if (checksum) {
                    ReplayEvent e;
                    e.kind = ReplayEvent::Kind::Sum;
                    e.frame = m;
                    e.sum = checksum();
                    Add(e);
                }
            }
        }
    }
    // The clock is looked at only on checksum frames, so writes fall on those frames and are at
    // least kFlushSeconds apart.
    if (m % kSumFrames == 0 &&
        std::chrono::steady_clock::now() - lastFlush_ >= std::chrono::duration<double>(kFlushSeconds))
        Flush();
}

void ReplayRecorder::Note(const std::string& line) {
    ReplayEvent e;
    e.kind = ReplayEvent::Kind::Line;
    e.frame = rt_.time().frameCount;
    e.text = line;
    Add(e);
}

// Open lines form a stack, so a line started inside another is matched with its own frame and
// input when it ends.
void ReplayRecorder::LineStarts(Context& ctx, const std::string&) {
    open_.push_back({ctx.rt.time().frameCount, ctx.rt.input()});
}

void ReplayRecorder::LineEnded(Context& ctx, const std::string& line, const Outcome& outcome) {
    if (open_.empty()) return;
    const Open o = std::move(open_.back());
    open_.pop_back();
    // A failed line is not kept, nor is one during which frames ran: its frames are already
    // recorded as frames, and running it again would step them twice.
    if (outcome.exitCode != 0 || o.frame != ctx.rt.time().frameCount) return;
    const std::string command = CommandOf(line);
    if (command.empty() || LeftOut(command) || StepsFrames(command)) return;
    if (!SameInput(ctx.rt.input(), o.input)) return;  // it fed input: kept as input
    std::string text = line;
    // Control characters, line breaks included, become spaces so that the text stays on one line.
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there and
    // be blanked too, breaking UTF-8 text.
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    if (text.size() > kMaxReplayLineBytes) return;
    Note(text);
}

// Puts the whole replay together from its parts. The event count stands before the events, which
// is why it is tracked in count_. The end frame is never written lower than the start frame.
std::string ReplayRecorder::Encoded() const {
    return header_ + "events " + std::to_string(count_) + "\n" + body_ + "end " +
           std::to_string(std::max(rt_.time().frameCount, start_.start)) + "\n";
}

void ReplayRecorder::Flush() {
    lastFlush_ = std::chrono::steady_clock::now();
    if (write) write(Encoded());
}

// Writes a last time, then closes the recorder to further events; a second call does nothing.
void ReplayRecorder::Finish() {
    if (finished_) return;
    Flush();
    finished_ = true;
}

// ============================================================ the player

ReplayPlayer::ReplayPlayer(Context& ctx, const Replay& r, long offset, std::function<void(float dt)> frame)
    : ctx_(ctx), r_(r), offset_(offset), frame_(std::move(frame)) {}

// Translates the runtime's frame count into the recording's: when the count equals offset_, the
// result is r_.start. With offset 3 and start 600, runtime frame 10 is session frame 607.
long ReplayPlayer::SessionFrame() const { return ctx_.rt.time().frameCount - offset_ + r_.start; }

bool ReplayPlayer::Done() const { return SessionFrame() >= r_.end || ctx_.rt.quitRequested(); }

// Handles the events due before the next frame, in recorded order. next_ remembers the position
// between calls, so an event that succeeded is not run again; dt changes only if a FrameTime event
// is among them.
bool ReplayPlayer::RunGap(float& dt, std::string& why) {
    const long n = SessionFrame();
    for (; next_ < r_.events.size() && r_.events[next_].frame <= n; ++next_) {
        const ReplayEvent& e = r_.events[next_];
        switch (e.kind) {
            case ReplayEvent::Kind::Sum:
                // Without a checksum function the recorded sums are passed over and the replay
                // goes on unchecked.
                if (checksum) {
                    const std::uint32_t now = checksum();
                    if (now != e.sum) {
                        char buf[160];
                        std::snprintf(buf, sizeof buf,
                                      "the game drifted from the recording at second %ld (frame %ld): state "
                                      "checksum %08x, recorded %08x",
                                      (n - r_.start) / kSumFrames, n, now, e.sum);
                        why = buf;
                        return false;
                    }
                }
                break;
            case ReplayEvent::Kind::Line: {
                const std::string command = CommandOf(e.text);
                // Judged by name before RunLine, so a refused line has no effect on the game.
                if (StepsFrames(command) || LeftOut(command)) {
                    why = "frame " + std::to_string(n) + ": a replay does not run \"" + command + "\" lines";
                    return false;
                }
                const Outcome o = RunLine(ctx_, e.text, 0);
                if (o.exitCode != 0) {
                    why = "frame " + std::to_string(n) + ": the recorded line \"" + e.text.substr(0, 80) +
                          "\" failed: " + o.message;
                    return false;
                }
                // The name check cannot tell what a line really does, so the frame count is
                // compared afterwards; a line that moved it would put every later event out of
                // step.
                if (SessionFrame() != n) {
                    why = "frame " + std::to_string(n) + ": the recorded line \"" + e.text.substr(0, 80) +
                          "\" stepped frames";
                    return false;
                }
                break;
            }
            case ReplayEvent::Kind::Input: {
                // A valid change nests three containers deep: the object, the "T" array and one
                // touch inside it. The limits are enforced while parsing, before ApplyInputJson
                // looks at any member.
                JsonLimits limits;
                limits.maxDepth = 4;
                limits.maxBytes = kMaxReplayLineBytes;
                limits.maxValues = 4096;
                limits.maxStringBytes = 4096;
                std::string err;
                const json changes = ParseBoundedJson(e.text, limits, err);
                if (changes.is_discarded()) {
                    why = "frame " + std::to_string(n) + ": a damaged input change (" + err + ")";
                    return false;
                }
                if (!ApplyInputJson(ctx_.rt.input(), changes, err)) {
                    why = "frame " + std::to_string(n) + ": " + err;
                    return false;
                }
                break;
            }
            case ReplayEvent::Kind::FrameTime: dt = e.dt; break;
        }
    }
    return true;
}

// Runs one gap and then one frame. dt starts at the default on each call, so a recorded frame time
// holds for a single frame; on failure the frame is not run.
bool ReplayPlayer::Step(std::string& why) {
    float dt = kHeadlessFrameTime;
    if (!RunGap(dt, why)) return false;
    frame_(dt);
    return true;
}

// Handles the events left after the last frame, such as a closing checksum or a line typed there.
// No frame follows, so the dt it yields is dropped.
bool ReplayPlayer::Finish(std::string& why) {
    float dt = kHeadlessFrameTime;
    return RunGap(dt, why);
}

}  // namespace engine::script
