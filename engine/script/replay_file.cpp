// Replay files: base64, the writer, the reader (see replay_file.h).
#include "engine/script/replay_file.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace engine::script {

// ============================================================ base64

namespace {
// Indexed by a 6-bit value, 0 to 63. Sextet is the inverse mapping, so the order here and the
// ranges there must change together.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Gives -1 for '=' as well: Base64Decode takes valid padding out before it asks, so an '=' that
// gets here is misplaced and fails.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

// Packs three bytes into 24 bits and cuts them into four 6-bit indexes; a short last group is
// filled with zero bits and marked with '='. "Ma" (0x4D 0x61) becomes 0x4D6100, indexes 19, 22, 4,
// and so "TWE=". Empty input gives an empty string.
std::string Base64Encode(std::string_view in) {
    std::string out;
    out.reserve((in.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < in.size(); i += 3) {
        // The cast through unsigned char keeps a byte of 0x80 or more from being sign-extended,
        // which would set bits outside its 8-bit place in `v`.
        const std::uint32_t a = static_cast<unsigned char>(in[i]);
        const std::uint32_t b = i + 1 < in.size() ? static_cast<unsigned char>(in[i + 1]) : 0;
        const std::uint32_t c = i + 2 < in.size() ? static_cast<unsigned char>(in[i + 2]) : 0;
        const std::uint32_t v = (a << 16) | (b << 8) | c;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < in.size() ? kAlphabet[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kAlphabet[v & 63] : '=';
    }
    return out;
}

// Empty text decodes to no bytes and is true. On false, `out` may hold the groups decoded before
// the bad one, so callers must not use it.
bool Base64Decode(std::string_view in, std::string& out) {
    out.clear();
    if (in.size() % 4 != 0) return false;
    out.reserve(in.size() / 4 * 3);
    for (std::size_t i = 0; i < in.size(); i += 4) {
        const bool last = i + 4 == in.size();
        int s[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char ch = in[i + static_cast<std::size_t>(k)];
            // Padding counts only as the third or fourth character of the last group. Anywhere
            // else '=' falls through to Sextet and is refused.
            if (ch == '=' && last && k >= 2) {
                s[k] = 0;
                ++pad;
                continue;
            }
            if (pad) return false;  // data after padding
            s[k] = Sextet(ch);
            if (s[k] < 0) return false;
        }
        const std::uint32_t v = (static_cast<std::uint32_t>(s[0]) << 18) | (static_cast<std::uint32_t>(s[1]) << 12) |
                                (static_cast<std::uint32_t>(s[2]) << 6) | static_cast<std::uint32_t>(s[3]);
        out += static_cast<char>((v >> 16) & 0xFF);
        // One '=' leaves two bytes and two leave one: "TWE=" packs to 0x4D6100 with pad 1, so 0x4D
        // and 0x61 are kept and the zero byte is dropped.
        if (pad < 2) out += static_cast<char>((v >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(v & 0xFF);
    }
    return true;
}

// ============================================================ the writer

bool ReplayFileNameAllowed(const std::string& name) {
    // An exact, case-sensitive match, so a name with a folder in front is refused too.
    // DecodeReplay asks this for `file` entries but not for `state` entries.
    return name == "GameData.corv" || name == "PlayerPrefs.json" || name == "remote_config.json";
}

// DecodeReplay wants the magic, seed and start lines in exactly this order; options, files and
// states may then come mixed. Options and names are written as they are, so they must hold no
// newline, and names no space either, since a space ends the name.
std::string EncodeReplayHeader(const Replay& r) {
    std::string s = "coinstack-replay " + std::to_string(kReplayVersion) + "\n";
    s += "seed " + std::to_string(r.seed) + "\n";
    s += "start " + std::to_string(r.start) + "\n";
    for (const std::string& o : r.options) s += "option " + o + "\n";
    // The size written is that of the raw bytes, not of the base64 text; the reader checks the
    // text's length and the decoded length against it.
    for (const auto& [name, bytes] : r.files)
        s += "file " + name + " " + std::to_string(bytes.size()) + " " + Base64Encode(bytes) + "\n";
    for (const auto& [name, bytes] : r.states)
        s += "state " + name + " " + std::to_string(bytes.size()) + " " + Base64Encode(bytes) + "\n";
    return s;
}

// The kind's enum value is itself the letter that starts the line. Input and Line text goes out
// unescaped, so a newline inside it would end the event early.
std::string EncodeReplayEvent(const ReplayEvent& e) {
    std::string s(1, static_cast<char>(e.kind));
    s += " " + std::to_string(e.frame) + " ";
    switch (e.kind) {
        case ReplayEvent::Kind::FrameTime: {
            char buf[48];
            // Hex float writes the value exactly, so strtod in the reader gets back the same
            // float. A rounded decimal could give the replayed frame a slightly different time.
            std::snprintf(buf, sizeof buf, "%a", static_cast<double>(e.dt));
            s += buf;
            break;
        }
        case ReplayEvent::Kind::Sum: {
            char buf[16];
            // Padded to eight lowercase digits because the reader accepts no other length and no
            // capitals: 0x2b is written as 0000002b.
            std::snprintf(buf, sizeof buf, "%08" PRIx32, e.sum);
            s += buf;
            break;
        }
        default: s += e.text; break;
    }
    return s + "\n";
}

// Events go out in the order they are held. For DecodeReplay to accept the result their frames
// must not decrease, none may be before `start`, and `end` must not be before the last one.
std::string EncodeReplay(const Replay& r) {
    std::string s = EncodeReplayHeader(r);
    s += "events " + std::to_string(r.events.size()) + "\n";
    for (const ReplayEvent& e : r.events) s += EncodeReplayEvent(e);
    s += "end " + std::to_string(r.end) + "\n";
    return s;
}

// ============================================================ the reader

namespace {

// A cursor over the file's text. `at` is always just past the last newline consumed, and `number`
// counts the complete lines handed out, so it is the 1-based number of the current line in error
// messages.
struct Lines {
    std::string_view text;
    std::size_t at = 0;
    long number = 0;
    /// The next line without its '\n'; false at the end or when the last line has no '\n'.
    bool Next(std::string_view& line, bool& unterminated) {
        unterminated = false;
        if (at >= text.size()) return false;
        const std::size_t nl = text.find('\n', at);
        if (nl == std::string_view::npos) {
            unterminated = true;
            return false;
        }
        line = text.substr(at, nl - at);
        at = nl + 1;
        ++number;
        return true;
    }
};

/// Splits off the first word of `line` (up to a space); `line` keeps the rest.
std::string_view Word(std::string_view& line) {
    // Without a space the whole line is the word and nothing remains. Only one space is consumed,
    // so two in a row make the next word empty, which the callers' checks then refuse.
    const std::size_t sp = line.find(' ');
    std::string_view w = line.substr(0, sp);
    line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
    return w;
}

// Reads `s` as a decimal number between `lo` and `hi`, which must not be negative; `out` is set
// only on success. The digit check comes first because strtoull would accept leading spaces and a
// sign. Twenty digits are enough for any 64-bit value.
bool Whole(std::string_view s, long long lo, long long hi, long long& out) {
    if (s.empty() || s.size() > 20) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    errno = 0;
    // strtoull needs a terminating zero, which a view into the middle of the file does not have.
    const std::string t(s);
    const unsigned long long v = std::strtoull(t.c_str(), nullptr, 10);
    // Twenty digits can still overflow, which ERANGE reports. The upper bound is compared unsigned
    // before the cast to signed, so a value too large for long long never reaches the second
    // comparison.
    if (errno == ERANGE || v > static_cast<unsigned long long>(hi) || static_cast<long long>(v) < lo) return false;
    out = static_cast<long long>(v);
    return true;
}

bool Printable(std::string_view s) {
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
    // count as control characters, refusing UTF-8 text.
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return false;
    return true;
}

}  // namespace

// Reads strictly from top to bottom and stops at the first line that does not fit. On false, `out`
// may be partly filled and only `why` is meaningful.
bool DecodeReplay(std::string_view bytes, Replay& out, std::string& why) {
    out = Replay{};
    if (bytes.size() > kMaxReplayBytes) {
        why = "the file is " + std::to_string(bytes.size()) + " bytes, more than a replay may be (" +
              std::to_string(kMaxReplayBytes) + ")";
        return false;
    }
    Lines lines{bytes};
    std::string_view line;
    bool unterminated = false;  // the last line lacks its '\n': a cut-off file
    // Always returns false, so a check can set the reason and leave in one statement. The number
    // is that of the line last read.
    auto fail = [&](const std::string& what) {
        why = "line " + std::to_string(lines.number) + ": " + what;
        return false;
    };
    auto next = [&]() -> bool {
        if (lines.Next(line, unterminated)) return true;
        why = "the file is truncated after line " + std::to_string(lines.number) + " (no end line)";
        return false;
    };

    if (bytes.empty()) {
        why = "the file is empty";
        return false;
    }
    if (!next()) return false;
    {
        std::string_view rest = line;
        if (Word(rest) != "coinstack-replay") return fail("not a coinstack replay (no \"coinstack-replay\" line)");
        long long v = 0;
        if (!Whole(rest, 0, 1'000'000, v)) return fail("the version is not a number");
        if (v != kReplayVersion)
            return fail("replay version " + std::to_string(v) + "; this build reads version " +
                        std::to_string(kReplayVersion));
    }
    long long n = 0;
    if (!next()) return false;
    {
        std::string_view rest = line;
        // Word takes the keyword off first, then Whole must accept everything left, so "seed 12 3"
        // fails on the space.
        if (Word(rest) != "seed" || !Whole(rest, 0, INT64_MAX, n)) return fail("expected \"seed N\"");
        out.seed = static_cast<std::uint64_t>(n);
    }
    if (!next()) return false;
    {
        std::string_view rest = line;
        if (Word(rest) != "start" || !Whole(rest, 0, kMaxReplayFrame, n)) return fail("expected \"start FRAME\"");
        out.start = static_cast<long>(n);
    }
    // Options, files, states, then the events line.
    for (;;) {
        if (!next()) return false;
        std::string_view rest = line;
        const std::string_view key = Word(rest);
        if (key == "option") {
            if (out.options.size() >= kMaxReplayOptions) return fail("more than " + std::to_string(kMaxReplayOptions) + " options");
            if (rest.size() > 4096 || !Printable(rest)) return fail("an option is too long or holds control characters");
            out.options.emplace_back(rest);
        } else if (key == "file" || key == "state") {
            auto& list = key == "file" ? out.files : out.states;
            // Files and states share one limit, tested before adding: with eight already held, the
            // ninth is refused whichever kind it is.
            if (out.files.size() + out.states.size() >= kMaxReplayBlobs)
                return fail("more than " + std::to_string(kMaxReplayBlobs) + " files and states");
            const std::string name(Word(rest));
            if (name.empty() || name.size() > 64 || !Printable(name)) return fail("a bad " + std::string(key) + " name");
            if (key == "file" && !ReplayFileNameAllowed(name)) return fail("a replay does not carry the file \"" + name + "\"");
            if (!Whole(Word(rest), 0, static_cast<long long>(kMaxReplayBytes), n))
                return fail("the size of " + name + " is not a number up to " + std::to_string(kMaxReplayBytes));
            // Compares lengths before decoding. A size of 812 needs (812 + 2) / 3 * 4 = 1084
            // characters, but so do 811 and 813; the decoded size checked below tells these apart.
            if (rest.size() != (static_cast<std::size_t>(n) + 2) / 3 * 4) return fail("the bytes of " + name + " do not match its size");
            std::string decoded;
            if (!Base64Decode(rest, decoded) || decoded.size() != static_cast<std::size_t>(n))
                return fail("the bytes of " + name + " are damaged");
            // Names must be unique only within their own list, so a file and a state may share
            // one.
            for (const auto& [other, unused] : list)
                if (other == name) return fail(name + " twice");
            list.emplace_back(name, std::move(decoded));
        } else if (key == "events") {
            // The shortest event line is six bytes, such as "l 0 x" and its newline, so no file
            // within the size limit can hold more events than this. The cap also bounds the
            // reserve made from the count before any event is read.
            if (!Whole(rest, 0, static_cast<long long>(kMaxReplayBytes / 6), n))
                return fail("the event count is not a number up to " + std::to_string(kMaxReplayBytes / 6));
            break;
        } else {
            return fail("unexpected \"" + std::string(key.substr(0, 40)) + "\" before the events");
        }
    }
    const std::size_t count = static_cast<std::size_t>(n);
    out.events.reserve(count);
    // Starting from `start` makes the order check below also refuse an event before the replay's
    // first frame.
    long last = out.start;
    for (std::size_t k = 0; k < count; ++k) {
        if (!next()) return false;
        std::string_view rest = line;
        const std::string_view kind = Word(rest);
        ReplayEvent e;
        if (kind.size() != 1) return fail("an event line must start with i, t, l or s");
        long long f = 0;
        if (!Whole(Word(rest), 0, kMaxReplayFrame, f)) return fail("the event's frame is not a number");
        e.frame = static_cast<long>(f);
        // Equal frames pass, since one frame may have several events, such as an input change and
        // a frame time.
        if (e.frame < last) return fail("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(last));
        last = e.frame;
        if (rest.size() > kMaxReplayLineBytes || !Printable(rest)) return fail("the event is too long or holds control characters");
        switch (kind[0]) {
            case 'i':
                e.kind = ReplayEvent::Kind::Input;
                // Only the opening brace is checked; the JSON is not parsed here. The empty test
                // must come first, as front() needs a character.
                if (rest.empty() || rest.front() != '{') return fail("an input event holds no JSON object");
                e.text = std::string(rest);
                break;
            case 'l':
                e.kind = ReplayEvent::Kind::Line;
                if (rest.empty()) return fail("an empty line event");
                e.text = std::string(rest);
                break;
            case 't': {
                e.kind = ReplayEvent::Kind::FrameTime;
                const std::string t(rest);
                char* end = nullptr;
                // `end` stays null for empty text, so the check below tests t.empty() before it
                // reads *end. A character left at *end means that something follows the number.
                const double dt = t.empty() ? 0 : std::strtod(t.c_str(), &end);
                e.dt = static_cast<float>(dt);
                // Checked as the float it becomes (a tiny time rounds to 0).
                if (t.empty() || *end || !std::isfinite(dt) || !(e.dt > 0) || e.dt > 1)
                    return fail("a frame time outside (0, 1] s");
                break;
            }
            case 's': {
                e.kind = ReplayEvent::Kind::Sum;
                // Eight digits of four bits fill the 32-bit value exactly, so the shifts below
                // lose nothing.
                if (rest.size() != 8) return fail("a checksum is 8 hex digits");
                std::uint32_t v = 0;
                for (char c : rest) {
                    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
                    if (d < 0) return fail("a checksum is 8 hex digits");
                    v = v << 4 | static_cast<std::uint32_t>(d);
                }
                e.sum = v;
                break;
            }
            default: return fail("an event line must start with i, t, l or s");
        }
        out.events.push_back(std::move(e));
    }
    if (!next()) return false;
    {
        std::string_view rest = line;
        if (Word(rest) != "end") return fail("expected \"end FRAME\" after " + std::to_string(count) + " events");
        if (!Whole(rest, 0, kMaxReplayFrame, n)) return fail("the end frame is not a number");
        out.end = static_cast<long>(n);
        // With no events `last` is still `start`, so the end can never be before the start.
        if (out.end < last) return fail("the end frame comes before the last event");
    }
    // After the end line `at` is just past its newline, so it equals the file's size only when
    // nothing follows, not even a blank line.
    if (lines.at != bytes.size()) return fail("something follows the end line");
    return true;
}

}  // namespace engine::script
