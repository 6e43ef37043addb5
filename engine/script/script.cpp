// Script: words, numbers, the registry, the built-in commands, running lines.
//
// Sections: words and numbers · the context · the registry · dump paths and
// expect · built-in commands · running.
#include "engine/script/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <deque>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/resources/resources.h"
#include "engine/ui/ui.h"

namespace engine::script {

using nlohmann::json;

// ============================================================ words and numbers

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string cur;
    // inWord is kept apart from cur so that a pair of quotes with nothing between them still
    // counts as a word. Quotes may open or close mid-word: a"b c"d gives the single word ab cd.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                cur += ch;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(ch))) {
            if (inWord) words.push_back(std::move(cur));
            // push_back moved cur away, which leaves its content unspecified; clearing it gives
            // the next word a known empty start.
            cur.clear();
            inWord = false;
            continue;
        }
        // Inside a word '#' is an ordinary character, so a#b stays whole, and a quoted "#x" never
        // reaches this test.
        if (ch == '#' && !inWord) break;  // comment to the end of the line
        if (ch == '"') {
            quoted = true;
            inWord = true;
            continue;
        }
        cur += ch;
        inWord = true;
    }
    // There is no escape for a quote, so a lone '"' anywhere outside a comment ends up here and
    // the line is refused before any command runs.
    if (quoted) throw Error("unterminated quote");
    if (inWord) words.push_back(std::move(cur));
    return words;
}

int ParseInt(const std::string& s) {
    if (s.empty()) throw Error("bad number '" + s + "'");
    // strtol sets errno only on failure, so an ERANGE left by an earlier call would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // Text left over ("12x") leaves end short of the terminator. The INT_MIN and INT_MAX tests
    // matter where long is wider than int: 3000000000 fits a 64-bit long but not the result.
    if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) throw Error("bad number '" + s + "'");
    return static_cast<int>(v);
}

float ParseFloat(const std::string& s) {
    if (s.empty()) throw Error("bad number '" + s + "'");
    char* end = nullptr;
    const float v = std::strtof(s.c_str(), &end);
    // strtof accepts "inf" and "nan" and turns 1e50 into infinity; isfinite refuses all three.
    if (*end != '\0' || !std::isfinite(v)) throw Error("bad number '" + s + "'");
    return v;
}

namespace {
// True (and the value) when the whole text is a finite decimal number.
bool AsNumber(const std::string& s, double& out) {
    // Without this, strtod would stop at once on the terminator and empty text would pass as the
    // number 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // strtod skips leading spaces, so the first character is checked too: a quoted " 5" stays a
    // word.
    return *end == '\0' && std::isfinite(out) && !std::isspace(static_cast<unsigned char>(s[0]));
}

// Works byte by byte; the cast keeps negative char values out of toupper, where they are
// undefined. Because of it "key a" and "key A" feed the same name.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void NeedArgs(const std::vector<std::string>& a, size_t n, const char* usage) {
    if (a.size() != n) throw Error(std::string("usage: ") + usage);
}
}  // namespace

// ============================================================ the context

Context::Context(Runtime& runtime, std::ostream& o, std::function<void()> stepFrame)
    : rt(runtime), out(o), step_(std::move(stepFrame)) {
    // The default step captures this, so the Context must stay at its address while it is used. It
    // steps by kHeadlessFrameTime, not by frameTime, which only decides how many frames `wait`
    // counts.
    if (!step_) step_ = [this] { rt.Frame(kHeadlessFrameTime); };
}

void Context::StepFrames(int n) {
    // The quit request is tested before each frame, so once it is made no further frame starts,
    // not even the first of a new call.
    for (int i = 0; i < n && !rt.quitRequested(); ++i) {
        step_();
        RunQueuedLines(*this);
    }
}

void Context::Press(Vec2 px) {
    rt.input().FeedPointerDown(px);
    StepFrames(1);
}

void Context::Move(Vec2 px) {
    rt.input().FeedPointerMove(px);
    StepFrames(1);
}

void Context::Release() {
    // A release carries no position of its own, so it happens wherever the last press or move left
    // the pointer.
    rt.input().FeedPointerUp(rt.input().pointer);
    StepFrames(1);
}

void Context::Key(const std::string& key) { Keys({key}); }

void Context::Keys(const std::vector<std::string>& keys) {
    // Every key goes down before the single frame, so a combination is seen together. The key-ups
    // are fed after that frame and wait for the next one to be noticed.
    for (const auto& k : keys) rt.input().FeedKeyDown(k);
    StepFrames(1);
    for (const auto& k : keys) rt.input().FeedKeyUp(k);
}

// ============================================================ the registry

namespace {
struct Entry {
    Command fn;
    std::string usage;
    std::string summary;
};
// The map keeps commands sorted by name, which HelpText and CommandNames rely on; the vectors keep
// registration order for the dump hooks.
struct Registry {
    std::map<std::string, Entry> commands;
    std::vector<std::function<void(json&)>> dumps;
    std::vector<std::function<void()>> dumpShown;
};
void AddBuiltins(Registry& r);

Registry& Reg() {
    // Built on first use, so a command registered during static initialisation still finds the
    // built-ins in place and can replace them. AddBuiltins gets the registry as a parameter
    // because calling Reg() from inside this initialiser would re-enter it.
    static Registry r = [] {
        Registry x;
        AddBuiltins(x);
        return x;
    }();
    return r;
}

// Times are shown to 1/10000 s so that 30 headless frames read as 1.
double Round4(double t) { return std::round(t * 10000.0) / 10000.0; }
}  // namespace

void RegisterCommand(const std::string& name, Command command, const std::string& usage,
                     const std::string& summary) {
    // Assignment through [] replaces an entry of the same name, built-ins included.
    Reg().commands[name] = Entry{std::move(command), usage.empty() ? name : usage, summary};
}

std::string HelpText() {
    // Usages up to this wide line their summaries up; a longer one pushes its own.
    constexpr size_t kColumn = 34;
    std::string text;
    for (const auto& [name, e] : Reg().commands) {
        text += e.usage;
        // A usage of 10 characters gets 24 spaces of padding plus the two fixed ones; one of 40
        // gets just the two.
        if (!e.summary.empty())
            text += std::string(e.usage.size() < kColumn ? kColumn - e.usage.size() : 0, ' ') + "  " + e.summary;
        text += "\n";
    }
    return text;
}

// The registry lasts as long as the process and has no way to remove an entry, so whatever addKeys
// refers to must outlive every later dump, including the ones `expect` takes.
void RegisterDump(std::function<void(json& state)> addKeys) { Reg().dumps.push_back(std::move(addKeys)); }

void RegisterDumpShown(std::function<void()> shown) { Reg().dumpShown.push_back(std::move(shown)); }

std::vector<std::string> CommandNames() {
    std::vector<std::string> names;
    for (auto& [n, e] : Reg().commands) names.push_back(n);
    return names;
}

json Context::Dump() {
    json state = json::object();
    const TimeState& t = rt.time();
    state["frame"] = t.frameCount;
    state["time"] = Round4(t.time);
    state["unscaledTime"] = Round4(t.unscaledTime);
    state["timeScale"] = t.timeScale;
    state["scene"] = {{"index", rt.activeSceneIndex()}, {"name", rt.activeSceneName()}};
    state["assets"] = Resources::Root();  // the game data folder this run plays from
    // The callbacks run last and share one object, so a key they set overwrites a standard key or
    // an earlier callback's key of the same name.
    for (auto& fn : Reg().dumps) fn(state);
    return state;
}

// ============================================================ dump paths and expect

namespace {
// Kept separate from Error so that RunLineUnobserved can tell a failed check (exit 1) from a
// broken script (exit 2).
struct ExpectFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The node at a dot path ("board.cells.2.3.n"), or nullptr.
const json* Resolve(const json& root, const std::string& path) {
    // Takes one segment per pass: "cells.2.n" looks up cells, then element 2, then n. Objects are
    // tried by key first, so a key made of digits works there as well. The result points into root
    // and is valid only as long as root is.
    const json* node = &root;
    size_t start = 0;
    while (node) {
        const size_t dot = path.find('.', start);
        const std::string seg = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (node->is_object()) {
            auto it = node->find(seg);
            node = it == node->end() ? nullptr : &*it;
        } else if (node->is_array() && !seg.empty() &&
                   std::all_of(seg.begin(), seg.end(), [](unsigned char c) { return std::isdigit(c); })) {
            // The digits were checked above; a value too large for strtoul comes back as its
            // maximum, fails the size test and reads as missing.
            const size_t i = std::strtoul(seg.c_str(), nullptr, 10);
            node = i < node->size() ? &(*node)[i] : nullptr;
        } else {
            node = nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node;
}

std::string Text(const json& v) {
    // Strings come out without their JSON quotes so that they can equal a plain script word; other
    // values use JSON text, such as true or [1,2].
    if (v.is_string()) return v.get<std::string>();
    return v.dump();
}

bool Compare(const std::string& op, int cmp, bool equal) {
    // equal is passed separately because numbers within the tolerance count as equal while cmp
    // still has a sign; "<" and ">" must then be false. Only the sign of cmp matters.
    if (op == "==") return equal;
    if (op == "!=") return !equal;
    if (op == "<") return !equal && cmp < 0;
    if (op == "<=") return equal || cmp < 0;
    if (op == ">") return !equal && cmp > 0;
    return equal || cmp > 0;  // ">="
}

void Expect(Context& ctx, const std::vector<std::string>& a) {
    NeedArgs(a, 3, "expect PATH OP VALUE");
    const std::string &path = a[0], &op = a[1], &want = a[2];
    static const char* ops[] = {"==", "!=", "<", "<=", ">", ">="};
    if (std::find(std::begin(ops), std::end(ops), op) == std::end(ops))
        throw Error("expect: unknown operator '" + op + "' (use == != < <= > >=)");
    // v points into this object, so it has to stay alive until the comparison and the failure
    // message are done.
    const json state = ctx.Dump();
    const json* v = Resolve(state, path);
    // Always throws, which is why v can be dereferenced after the missing check.
    auto fail = [&](const std::string& shown) {
        throw ExpectFailed("expect failed at line " + std::to_string(ctx.line()) + ": " + path + " is " + shown +
                           ", expected " + op + " " + want);
    };
    if (!v) fail("missing");
    const std::string have = Text(*v);
    double x = 0, y = 0;
    // A string that reads as a number is compared as one, so a dumped "12" equals an expected
    // 12.0.
    const bool haveNum = v->is_number() || (v->is_string() && AsNumber(have, x));
    if (v->is_number()) x = v->get<double>();
    bool ok;
    if (haveNum && AsNumber(want, y)) {
        // The tolerance is 1e-6 up to magnitude 1 and grows with the value beyond it. Near 100 it
        // is about 0.0001, so 100.00005 == 100 holds and 100.00005 > 100 does not.
        const double tol = 1e-6 * std::max({1.0, std::fabs(x), std::fabs(y)});
        const bool equal = std::fabs(x - y) <= tol;
        ok = Compare(op, x < y ? -1 : 1, equal);
    } else if (AsNumber(want, y) && (op != "==" && op != "!=")) {
        ok = false;  // ordering a word against a number
    } else {
        // Words are ordered by character code, so "Zoo" comes before "apple".
        const int c = have.compare(want);
        ok = Compare(op, c, c == 0);
    }
    if (!ok) fail(have);
}

// ============================================================ built-in commands

void Click(Context& ctx, const std::vector<std::string>& a) {
    if (a.empty()) throw Error("usage: click NAME");
    std::string name = a[0];
    // Joining the words lets click New Game work without quotes; a name with several spaces in a
    // row still needs them.
    for (size_t i = 1; i < a.size(); ++i) name += " " + a[i];
    Object* o = UI::FindShown(name);
    if (!o) throw Error("click: '" + name + "' is not shown");
    auto* rect = o->GetComponent<RectTransform>();
    if (!rect) throw Error("click: '" + name + "' is not a UI element");
    // The centre is taken before Press, whose frame runs game code that may move or remove the
    // element; neither o nor rect is touched afterwards.
    const Vec2 c = rect->ScreenCenter();
    ctx.Press(c);
    ctx.Release();
}

void AddBuiltins(Registry& r) {
    auto add = [&r](const std::string& name, const std::string& usage, const std::string& summary, Command fn) {
        r.commands[name] = Entry{std::move(fn), usage, summary};
    };
    add("frames", "frames N", "step N frames", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 1, "frames N");
        const int n = ParseInt(a[0]);
        if (n < 0) throw Error("frames: the count must be 0 or more");
        if (n > kMaxScriptFrames) throw Error("frames: too many (at most " + std::to_string(kMaxScriptFrames) + ")");
        c.StepFrames(n);
    });
    add("wait", "wait SECONDS", "step whole frames for SECONDS of game time (rounded up)",
        [](Context& c, const std::vector<std::string>& a) {
            NeedArgs(a, 1, "wait SECONDS");
            const float s = ParseFloat(a[0]);
            if (s < 0) throw Error("wait: the time must be 0 or more");
            // Whole frames, rounded up; the small slack absorbs float error (1 s = 30 frames).
            const double frames = std::ceil(static_cast<double>(s) / c.frameTime - 1e-4);
            // Checked while still a double, since casting a value beyond int's range is undefined.
            // At 30 frames a second, wait 0.5 gives 15 frames, wait 0.51 gives 16 and wait 0 gives
            // none.
            if (frames > kMaxScriptFrames) throw Error("wait: too long");
            c.StepFrames(static_cast<int>(std::max(0.0, frames)));
        });
    add("press", "press X Y", "press the primary pointer at screen pixel X Y (y down)",
        [](Context& c, const std::vector<std::string>& a) {
            NeedArgs(a, 2, "press X Y");
            c.Press({ParseFloat(a[0]), ParseFloat(a[1])});
        });
    add("move", "move X Y", "move the primary pointer to X Y", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 2, "move X Y");
        c.Move({ParseFloat(a[0]), ParseFloat(a[1])});
    });
    add("release", "release", "release the primary pointer", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 0, "release");
        c.Release();
    });
    add("touch", "touch ID down|move|up X Y", "a finger down, moved or up (the first one down drives the pointer)",
        [](Context& c, const std::vector<std::string>& a) {
            NeedArgs(a, 4, "touch ID down|move|up X Y");
            const int id = ParseInt(a[0]);
            if (id < 0) throw Error("touch: the finger ID must be 0 or more");
            // Both coordinates are parsed before any input is fed, so a bad number leaves the
            // finger's state alone.
            const Vec2 p{ParseFloat(a[2]), ParseFloat(a[3])};
            InputState& in = c.rt.input();
            if (a[1] == "down") {
                if (!in.FeedTouchDown(id, p)) throw Error("touch: finger " + a[0] + " is already down");
            } else if (a[1] == "move") {
                if (!in.FeedTouchMove(id, p)) throw Error("touch: finger " + a[0] + " is not down");
            } else if (a[1] == "up") {
                if (!in.FeedTouchUp(id, p)) throw Error("touch: finger " + a[0] + " is not down");
            } else {
                throw Error("touch: the action is down, move or up, not '" + a[1] + "'");
            }
            c.StepFrames(1);
        });
    add("wheel", "wheel STEPS", "mouse-wheel steps (positive: away from the player)",
        [](Context& c, const std::vector<std::string>& a) {
            NeedArgs(a, 1, "wheel STEPS");
            // Added, not assigned, so scrolling already gathered for the coming frame is kept.
            c.rt.input().scrollDelta += ParseFloat(a[0]);
            c.StepFrames(1);
        });
    add("key", "key K", "press key K for one frame (\"A\", \"SPACE\", ...)",
        [](Context& c, const std::vector<std::string>& a) {
            NeedArgs(a, 1, "key K");
            c.Key(Upper(a[0]));
        });
    add("keys", "keys K1 K2 ...", "press these keys in the same frame",
        [](Context& c, const std::vector<std::string>& a) {
            if (a.empty()) throw Error("usage: keys K1 K2 ...");
            std::vector<std::string> ks;
            for (auto& k : a) ks.push_back(Upper(k));
            c.Keys(ks);
        });
    add("click", "click NAME", "press and release on the centre of a shown UI element", Click);
    add("dump", "dump", "one line of JSON with the state", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 0, "dump");
        // An indent of -1 keeps the JSON on one line. The replace handler substitutes invalid
        // UTF-8, which would otherwise make the call throw.
        c.out << c.Dump().dump(-1, ' ', false, json::error_handler_t::replace) << "\n";
        c.out.flush();
        // Runs only once the line is out, so a hook may forget what was just shown without losing
        // it from the output.
        for (auto& fn : Reg().dumpShown) fn();
    });
    add("expect", "expect PATH OP VALUE", "check a dump value (OP: == != < <= > >=); exit 1 when it fails", Expect);
    add("pause", "pause", "run the application's pause hooks", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 0, "pause");
        c.rt.Pause(true);
    });
    add("resume", "resume", "run the application's resume hooks", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 0, "resume");
        c.rt.Pause(false);
    });
    add("quit", "quit", "run the quit hooks and end the run", [](Context& c, const std::vector<std::string>& a) {
        NeedArgs(a, 0, "quit");
        c.rt.Quit();
        // Marks this Context as well as the runtime; for a queued line this is the flag that
        // RunQueuedLines passes on to the outer Context.
        c.quit = true;
    });
    add("help", "help", "list every command", [](Context& c, const std::vector<std::string>&) {
        c.out << HelpText();
        c.out.flush();
    });
}
}  // namespace

// ============================================================ running

namespace {
LineObserver* g_observer = nullptr;
Outcome RunLineUnobserved(Context& ctx, const std::string& line, int lineNo);
}  // namespace

void SetLineObserver(LineObserver* observer) { g_observer = observer; }

Outcome RunLine(Context& ctx, const std::string& line, int lineNo) {
    // Read once, so the observer that saw LineStarts also gets LineEnded even if the command
    // installs another. Script failures come back as an Outcome, so failed lines are reported too.
    LineObserver* observer = g_observer;
    if (!observer) return RunLineUnobserved(ctx, line, lineNo);
    observer->LineStarts(ctx, line);
    const Outcome o = RunLineUnobserved(ctx, line, lineNo);
    observer->LineEnded(ctx, line, o);
    return o;
}

namespace {
Outcome RunLineUnobserved(Context& ctx, const std::string& line, int lineNo) {
    // Set before the command runs because Expect reads it for its message.
    ctx.SetLine(lineNo);
    const std::string where = "script line " + std::to_string(lineNo) + ": ";
    Outcome o;
    if (line.size() > kMaxLineBytes)
        return {2, where + "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes (1 MiB)", false};
    try {
        std::vector<std::string> words = SplitWords(line);
        // Blank and comment-only lines succeed without looking up a command.
        if (words.empty()) return o;
        auto& cmds = Reg().commands;
        auto it = cmds.find(words[0]);
        if (it == cmds.end()) throw Error("unknown command '" + words[0] + "'");
        const Command fn = it->second.fn;  // copy: the command may register others
        fn(ctx, std::vector<std::string>(words.begin() + 1, words.end()));
    } catch (const ExpectFailed& e) {
        // The message already names the line, so no prefix is added. This handler must stay ahead
        // of the std::exception one, which would match too and return 2.
        return {1, e.what(), false};
    } catch (const Error& e) {
        return {2, where + e.what(), false};
    } catch (const std::exception& e) {
        // Turns a library exception thrown inside a command, such as a JSON type error, into a
        // script error of that line.
        return {2, where + e.what(), false};
    }
    // The game can ask to quit by itself during a frame, so the runtime's request ends the run
    // just as the `quit` command does.
    o.quit = ctx.quit || ctx.rt.quitRequested();
    return o;
}
}  // namespace

Outcome Run(Context& ctx, std::istream& in) {
    return Run(ctx, [&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); });
}

Outcome Run(Context& ctx, const std::function<bool(std::string& line)>& nextLine) {
    std::string line;
    int n = 0;
    while (nextLine(line)) {
        // Blank lines count too, which keeps reported numbers in step with the script's text.
        ++n;
        // getline strips only the '\n', so a script with Windows line endings would keep a '\r' on
        // each line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Outcome o = RunLine(ctx, line, n);
        if (o.exitCode != 0 || o.quit) return o;
    }
    return {};
}

// ============================================================ lines typed in the game

namespace {
// The lines a runtime's game queued; a subsystem, so they die with the runtime.
struct LineQueue : Subsystem {
    std::deque<std::pair<std::string, LineDone>> lines;
    bool running = false;  // a queued line is running: its own frames do not start the next one
};
}  // namespace

void QueueLine(std::string line, LineDone done) {
    Runtime::Current().Get<LineQueue>().lines.emplace_back(std::move(line), std::move(done));
}

int QueuedLineCount() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? static_cast<int>(rt->Get<LineQueue>().lines.size()) : 0;
}

void RunQueuedLines(Context& ctx) {
    LineQueue& q = ctx.rt.Get<LineQueue>();
    // A queued "frames 3" steps ctx, and StepFrames calls this function again after each frame.
    // The flag makes those inner calls return, so the next queued line waits until the current one
    // has finished.
    if (q.running || q.lines.empty()) return;
    q.running = true;
    struct Done {
        LineQueue& q;
        // Cleared in a destructor so that an exception from done cannot leave the queue blocked
        // for good.
        ~Done() { q.running = false; }
    } guard{q};
    // Lines queued while this loop runs are taken in the same pass. After a quit the remaining
    // ones stay queued and their done is not called.
    while (!q.lines.empty() && !ctx.quit && !ctx.rt.quitRequested()) {
        // Taken out before it runs, so QueuedLineCount leaves out the current line and an
        // exception cannot make it run twice.
        auto [line, done] = std::move(q.lines.front());
        q.lines.pop_front();
        std::ostringstream out;
        // The line's frames are ctx's frames (a window renders them too).
        Context local(ctx.rt, out, [&ctx] { ctx.StepFrames(1); });
        // A new Context starts with the headless frame time; without this copy `wait` would count
        // the wrong number of frames in a front end with another rate.
        local.frameTime = ctx.frameTime;
        // Unobserved: a session replay keeps what typed the line, which queues it again.
        const Outcome o = RunLineUnobserved(local, line, 1);
        if (local.quit) ctx.quit = true;
        if (done) done(o, out.str());
    }
}

}  // namespace engine::script
