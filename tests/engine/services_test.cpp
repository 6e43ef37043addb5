// Services: the events journal, remote configuration (file and URL), the
// social SDK's completion, haptics, device memory and HTTP GET against a real
// server on 127.0.0.1.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/loop/runtime.h"
#include "engine/services/services.h"
#include "engine/storage/log.h"
#include "tests/support/loopback_http_server.h"
#ifdef COINSTACK_TEST_TLS
#include "tests/support/loopback_tls_server.h"
#endif

using namespace engine;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Parses each line as a document of its own. A cut-off line makes json::parse throw, so reading a
// journal also checks that it holds whole lines. A missing file gives an empty vector, because the
// stream yields no lines.
std::vector<json> ReadJournal(const fs::path& file) {
    std::vector<json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(json::parse(line));
    return out;
}

// Counts lines, not occurrences: the comparison adds 0 or 1, so a line that holds the needle twice
// still counts once.
int LinesContaining(const std::string& needle) {
    int n = 0;
    for (const auto& l : Debug::Lines()) n += l.find(needle) != std::string::npos;
    return n;
}

// Gives each test a temporary data folder and a runtime on it. The tests reach the services
// through static calls, so assigning Fresh() to rt is how they get new service state on the same
// files.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the six X's, so it needs a writable array
        // and not a string literal.
        char tmpl[] = "/tmp/coinstack-svc-XXXXXX";
        data = mkdtemp(tmpl);
        rt = Fresh();
        Debug::SetEcho(false);
        // Cleared after the runtime is built, so lines logged during its construction do not enter
        // the counts.
        Debug::ClearLines();
    }
    void TearDown() override {
        // The runtime goes first, since its journal and log live in the folder that is removed
        // below.
        rt.reset();
        Debug::SetEcho(true);
        fs::remove_all(data);
    }
    // A new runtime (fresh services) on the same data folder.
    std::unique_ptr<Runtime> Fresh() {
        RuntimeOptions o;
        o.dataDir = data.string();
        return std::make_unique<Runtime>(o);
    }
    // Steps without sleeping, so it gives background transfers no time to finish. Tests that wait
    // for one use FramesUntil.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt->Frame(1.0f / 30);
    }
    // Steps frames until `done` or about two seconds have passed.
    bool FramesUntil(const std::function<bool()>& done) {
        // 400 rounds of 5 ms make up the two seconds. The condition is asked before each frame, so
        // nothing is stepped if it already holds, and once more at the end to tell success from
        // running out of time.
        for (int i = 0; i < 400 && !done(); ++i) {
            rt->Frame(1.0f / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    fs::path data;
    std::unique_ptr<Runtime> rt;
};

}  // namespace

// ---------------------------------------------------------------- events journal

TEST_F(ServicesTest, AnalyticsEventsAreAppendedAsJsonLines) {
    // Two frames beforehand give the "frame" field a value other than zero to check.
    Frames(2);
    Services::Progression().NewProgressionEvent(ProgressionStatus::Start, "Level 0");
    Services::Progression().NewDesignEvent("Merge - Level 1", 3);
    Services::Events().CustomEvent("StackCoin", std::string("StackCoinCount=7;FakeLevel= 3;"));
    Services::Events().CustomEvent("Merge - Level 1", 3.0f);
    Services::Events().ProgressionEvent(EventProgressionType::Started, "Level", "Level 0");

    // The runtime is still alive and no frame has been stepped since the events, so each one must
    // have reached the file during its own call.
    const auto lines = ReadJournal(data / "events.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0]["service"], "progression");
    EXPECT_EQ(lines[0]["kind"], "progression");
    EXPECT_EQ(lines[0]["status"], "Start");
    // The status is stored both by name and by number. The two services number theirs differently:
    // Start is written as 1 here, Started as 0 further down.
    EXPECT_EQ(lines[0]["value"], 1);
    EXPECT_EQ(lines[0]["level"], "Level 0");
    EXPECT_EQ(lines[0]["frame"], 2);
    EXPECT_EQ(lines[1]["kind"], "design");
    EXPECT_EQ(lines[1]["name"], "Merge - Level 1");
    // The JSON library compares numbers by value, so 3 and 3.0 are equal here.
    EXPECT_EQ(lines[1]["value"], 3.0);
    EXPECT_EQ(lines[2]["service"], "events");
    EXPECT_EQ(lines[2]["kind"], "custom");
    // The text is stored exactly as given, including the space after "FakeLevel=".
    EXPECT_EQ(lines[2]["value"], "StackCoinCount=7;FakeLevel= 3;");
    EXPECT_EQ(lines[3]["value"], 3.0);
    EXPECT_EQ(lines[4]["kind"], "progression");
    EXPECT_EQ(lines[4]["status"], "Started");
    EXPECT_EQ(lines[4]["value"], 0);
    EXPECT_EQ(lines[4]["environment"], "Level");
    EXPECT_EQ(lines[4]["level"], "Level 0");
    // The journal can also be searched in memory by service and kind. The ProgressionEvent came
    // from the same service but has another kind, so it is not among the two.
    EXPECT_EQ(Services::Journal().Find("events", "custom").size(), 2u);
}

TEST_F(ServicesTest, UnwritableJournalLogsOnceDropsEventsAndRecovers) {
    fs::create_directories(data / "events.jsonl");  // a folder in the way: even root cannot append
    for (int i = 0; i < 3; ++i) Services::Events().CustomEvent("LevelStarted", std::string("Level=1;"));
    // Three appends failed, but only the first of the streak is logged.
    EXPECT_EQ(LinesContaining("events.jsonl"), 1);
    EXPECT_EQ(Services::Journal().Entries().size(), 3u);  // still seen in memory
    Frames(1);                                            // play goes on

    fs::remove(data / "events.jsonl");
    Services::Events().CustomEvent("LevelStarted", std::string("Level=2;"));
    // A successful write ends the streak. Only the new event is in the file: the three that failed
    // are not written later.
    EXPECT_EQ(ReadJournal(data / "events.jsonl").size(), 1u);
    fs::remove(data / "events.jsonl");
    fs::create_directories(data / "events.jsonl");
    Services::Events().CustomEvent("LevelStarted", std::string("Level=3;"));
    EXPECT_EQ(LinesContaining("events.jsonl"), 2);  // a new failure streak is reported again
}

TEST_F(ServicesTest, JournalAndLogKeepOneOlderGenerationUnderTheirCap) {
    // A long session: about 3 MB of events and of log lines.
    const std::string padding(100, 'x');
    for (int i = 0; i < 20000; ++i) {
        Services::Events().CustomEvent("StackCoin", "StackCoinCount=" + std::to_string(i) + ";" + padding);
        Debug::Log("a long line of the session number " + std::to_string(i) + " " + padding);
    }
    for (const std::string name : {"events.jsonl", "coinstack.log"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(data / name));
        ASSERT_TRUE(fs::exists(data / (name + ".1")));
        // However often a file rotates, there is one older generation at most.
        EXPECT_FALSE(fs::exists(data / (name + ".2")));
        // The text log is held to the journal's cap as well, so the same bounds serve both names.
        EXPECT_LE(fs::file_size(data / name), static_cast<std::uintmax_t>(EventJournal::kMaxFileBytes) + 1024);
        // A file rotates once it has reached the cap, so either generation may overrun it by one line
        // (its timestamp's digits vary, so not by a fixed byte count).
        EXPECT_LE(fs::file_size(data / (name + ".1")), static_cast<std::uintmax_t>(EventJournal::kMaxFileBytes) + 1024);
        // An older generation far below the cap would mean that the file had been rotated too
        // early.
        EXPECT_GE(fs::file_size(data / (name + ".1")), static_cast<std::uintmax_t>(EventJournal::kMaxFileBytes) / 2);
    }
    // The newest event is in the current file, whole lines in both.
    const auto current = ReadJournal(data / "events.jsonl");
    // Stops the test here on an empty list, because back() on an empty vector is undefined.
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back()["value"], "StackCoinCount=19999;" + padding);
    EXPECT_FALSE(ReadJournal(data / "events.jsonl.1").empty());
}

// ---------------------------------------------------------------- remote configuration

TEST_F(ServicesTest, RemoteValuesFromTheDataFolderArriveAtTheNextFrame) {
    // The temporary stream closes at the end of the statement, so the content is on disk before
    // Initialize runs.
    std::ofstream(data / "remote_config.json") << R"({"level_order": "3/1/2/4", "tries": 5})";
    IEventService& ev = Services::Events();
    int calls = 0;
    std::string seen;
    ev.Initialize();
    // The service reports itself ready straight away, while the listener still has to wait for a
    // frame.
    EXPECT_TRUE(ev.IsLibraryReady());
    ev.OnRemoteConfigUpdated([&] {
        ++calls;
        seen = Services::Events().GetRemoteConfigString("level_order", "1/2/3/4");
    });
    EXPECT_EQ(calls, 0);  // never inside the registering call
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, "3/1/2/4");
    // The file holds the number 5, and the getter hands it out as text.
    EXPECT_EQ(ev.GetRemoteConfigString("tries", "0"), "5");
    EXPECT_EQ(ev.GetRemoteConfigString("missing", "dflt"), "dflt");
    Frames(3);
    // Later frames bring no second call: one load makes one update.
    EXPECT_EQ(calls, 1);
}

TEST_F(ServicesTest, MissingOrMalformedRemoteFileStillUpdatesWithDefaults) {
    // The last one: 100,000 nested lists (200 KB), which a recursive dump of the
    // value would not survive.
    const std::string deep = R"({"level_order": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}";
    // The four rounds are no file at all, cut-off JSON, valid JSON that is a list instead of an
    // object, and the deep nesting. In each, the listener runs once and the getter returns the
    // caller's default.
    for (const char* content : {"", "[1,2", "[1,2]", deep.c_str()}) {
        // The new runtime is built before the assignment destroys the old one, so both exist for a
        // moment. The log is cleared only after that.
        rt = Fresh();
        Debug::ClearLines();
        fs::remove(data / "remote_config.json");
        if (*content) std::ofstream(data / "remote_config.json") << content;
        int calls = 0;
        Services::Events().Initialize();
        Services::Events().OnRemoteConfigUpdated([&] { ++calls; });
        Frames(1);
        EXPECT_EQ(calls, 1) << content;
        EXPECT_EQ(Services::Events().GetRemoteConfigString("level_order", "1/2/3/4"), "1/2/3/4");
        // A missing file is an ordinary case and logs nothing, while a bad one is named in exactly
        // one line.
        EXPECT_EQ(LinesContaining("remote_config.json"), *content ? 1 : 0) << content;
    }
}

TEST_F(ServicesTest, OwnedListenersAreReplacedAnonymousOnesRunOnce) {
    auto* ev = Services::LocalEvents();
    ASSERT_NE(ev, nullptr);
    int owned = 0, anon = 0;
    const int owner = 0;
    // The address of owner serves as the key. Fifty registrations under it leave one listener,
    // which makes two with the anonymous one.
    for (int i = 0; i < 50; ++i) ev->OnRemoteConfigUpdated([&] { ++owned; }, &owner);  // every frame, say
    ev->OnRemoteConfigUpdated([&] { ++anon; });
    EXPECT_EQ(ev->listenerCount(), 2u);
    ev->SimulateRemoteUpdate({{"level_order", "2/1"}});
    Frames(1);
    ev->SimulateRemoteUpdate({{"level_order", "1/2"}});
    Frames(1);
    // The owned listener stays registered and runs for both updates, while the anonymous one is
    // gone after its first.
    EXPECT_EQ(owned, 2);
    EXPECT_EQ(anon, 1);
    ev->RemoveRemoteConfigListener(&owner);
    ev->SimulateRemoteUpdate({});
    Frames(1);
    EXPECT_EQ(owned, 2);
    // The third update is counted although no listener was left to hear it.
    EXPECT_EQ(ev->updateCount, 3);
}

TEST_F(ServicesTest, RemoteValuesFromAUrl) {
    TestServer server([](const std::string& path) {
        if (path == "/config") return TestServer::Ok(R"({"level_order":"4/3/2/1"})");
        if (path == "/list") return TestServer::Ok("[1,2,3]");
        if (path == "/deep")
            return TestServer::Ok(R"({"level_order": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}");
        return TestServer::Ok("nope", 404);
    });
    // Here logged is part of the one log line expected, or null where the log is not checked.
    struct Case {
        std::string path;
        bool updates;
        std::string order;
        const char* logged;
    } cases[] = {
        {"/config", true, "4/3/2/1", nullptr},
        {"/list", false, "1/2/3/4", "not a JSON object"},
        {"/deep", false, "1/2/3/4", "nesting deeper than 16 levels"},
        {"/gone", false, "1/2/3/4", "HTTP 404"},
    };
    for (const auto& c : cases) {
        rt = Fresh();
        Debug::ClearLines();
        Services::LocalEvents()->SetRemoteConfigUrl(server.Url(c.path));
        int calls = 0;
        Services::Events().Initialize();
        Services::Events().OnRemoteConfigUpdated([&] { ++calls; }, this);
        // Waits for the transfer to be delivered. The frame after it leaves room for a listener
        // call that is still due.
        FramesUntil([&] { return Http::PendingCount() == 0; });
        Frames(1);
        // A bad answer from the URL calls no listener at all, unlike a bad file, which still
        // brings an update with defaults.
        EXPECT_EQ(calls, c.updates ? 1 : 0) << c.path;
        EXPECT_EQ(Services::Events().GetRemoteConfigString("level_order", "1/2/3/4"), c.order) << c.path;
        if (c.logged) {
            EXPECT_EQ(LinesContaining(c.logged), 1) << c.path;
        }
    }
}

// ---------------------------------------------------------------- social SDK, haptics, device

TEST_F(ServicesTest, SocialSdkCompletesItsInitAtTheNextFrame) {
    ISocialSdk& sdk = Services::Social();
    bool done = false, wasInitialised = false;
    // Reads the state from inside the callback, since the SDK has to count as initialised by the
    // time it calls back.
    sdk.Init([&] { done = true; wasInitialised = Services::Social().IsInitialized(); }, [](bool) {});
    EXPECT_FALSE(done);
    EXPECT_FALSE(sdk.IsInitialized());
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(wasInitialised);

    Services::LocalSocial()->failInit = true;
    // The first Init left this true. It is put back by hand, so that the false seen below comes
    // from the failing Init.
    Services::LocalSocial()->initialized = false;
    done = false;
    sdk.Init([&] { done = true; wasInitialised = Services::Social().IsInitialized(); }, [](bool) {});
    Frames(1);
    EXPECT_TRUE(done);  // the callback comes on failure too
    EXPECT_FALSE(wasInitialised);
}

TEST_F(ServicesTest, HapticsAreRecordedPerRuntime) {
    Haptics::Haptic(HapticTypes::SoftImpact);
    Haptics::Haptic(HapticTypes::Selection);
    Haptics::Haptic(HapticTypes::Selection);
    EXPECT_EQ(Haptics::Count(HapticTypes::Selection), 2);
    EXPECT_EQ(Haptics::Played().front(), HapticTypes::SoftImpact);
    // Pins the number of the enum entry, so a new entry placed before it would be noticed.
    EXPECT_EQ(static_cast<int>(HapticTypes::SoftImpact), 8);
    // The record belongs to the runtime, so a new one starts with nothing played.
    rt = Fresh();
    EXPECT_TRUE(Haptics::Played().empty());
    // A long session keeps the most recent plays only.
    for (int i = 0; i < 10000; ++i) Haptics::Haptic(HapticTypes::Selection);
    Haptics::Haptic(HapticTypes::Success);
    // The size is only bounded between one and two times kMaxRecorded, which leaves the recorder
    // free to trim in batches instead of on every play. The newest play must still be the last
    // entry.
    EXPECT_LE(Haptics::Played().size(), 2 * LocalHaptics::kMaxRecorded);
    EXPECT_GE(Haptics::Played().size(), LocalHaptics::kMaxRecorded);
    EXPECT_EQ(Haptics::Played().back(), HapticTypes::Success);
}

TEST_F(ServicesTest, DeviceMemoryFromMeminfoOrTheOverride) {
    // Kilobytes become whole megabytes, rounded down: 7654321 / 1024 is about 7474.9 and gives
    // 7474. The next case divides evenly, 3775488 / 1024 = 3687, and shows that the entry need not
    // be on the first line.
    EXPECT_EQ(Device::ParseMemInfoMB("MemTotal:        7654321 kB\nMemFree: 1 kB\n"), 7474);
    EXPECT_EQ(Device::ParseMemInfoMB("MemFree: 1 kB\nMemTotal: 3775488 kB\n"), 3687);
    // -1 means no usable figure: the entry is absent, is not a number, or has a unit other than
    // kB.
    EXPECT_EQ(Device::ParseMemInfoMB("MemFree: 1 kB\n"), -1);
    EXPECT_EQ(Device::ParseMemInfoMB("MemTotal: lots\n"), -1);
    EXPECT_EQ(Device::ParseMemInfoMB("MemTotal: 1024 MB\n"), -1);
    EXPECT_GT(Device::systemMemorySize(), 0);  // this machine's /proc/meminfo
    Device::SetSystemMemorySizeOverride(7475);
    EXPECT_EQ(Device::systemMemorySize(), 7475);
    // Zero takes the override away, and the machine's own figure is read again.
    Device::SetSystemMemorySizeOverride(0);
    EXPECT_NE(Device::systemMemorySize(), 7475);
}

// ---------------------------------------------------------------- HTTP GET

TEST_F(ServicesTest, HttpGetAnswersAndErrors) {
    TestServer server([](const std::string& path) -> std::string {
        if (path == "/hello") return TestServer::Ok(R"({"values":[["a","b"]]})");
        if (path == "/missing") return TestServer::Ok("not here", 404);
        if (path == "/big") return TestServer::Ok(std::string(4096, 'x'));
        return "";  // /stall: never answers
    });
    // Serves the case where the connection itself fails, so there is an error text but no HTTP
    // status.
    const int closedPort = ClosedLoopbackPort();
    HttpOptions quick;
    // 300 ms lets the stalled case fail quickly. The limit of 1024 bytes lies below the 4096 of
    // /big, and the other answers fit well within it.
    quick.timeoutMs = 300;
    quick.maxBytes = 1024;
    struct Case {
        std::string url;
        bool ok;
        long status;
        std::string error;  // part of the error text
    } cases[] = {
        {server.Url("/hello"), true, 200, ""},
        {"HTTP://" + server.Url("/hello").substr(7), true, 200, ""},  // a scheme in any case
        {server.Url("/missing"), false, 404, "HTTP 404"},
        {server.Url("/big"), false, 200, "larger than 1024 bytes"},
        {server.Url("/stall"), false, 0, "imed out"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/", false, 0, "onnect"},
        {"file:///etc/passwd", false, 0, "unsupported URL"},
    };
    for (const auto& c : cases) {
        const HttpResponse r = Http::Get(c.url, quick);
        EXPECT_EQ(r.ok, c.ok) << c.url << ": " << r.error;
        // A status of 200 does not make a response ok: /big gets that status and still fails on
        // its size. Where no answer came at all, the status is 0.
        EXPECT_EQ(r.status, c.status) << c.url;
        // Only the good cases carry JSON. Parsing a body such as "not here" would throw.
        if (c.ok) {
            EXPECT_EQ(json::parse(r.body)["values"][0][1], "b");
        }
        // An empty fragment is found at position 0 of any string, so this check holds for the good
        // cases as well.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << ": " << r.error;
    }
}

// Redirects: at most five are followed, only to http(s), and none from https down
// to http, wherever it comes in the chain; the refused target is never asked.
TEST_F(ServicesTest, HttpRedirectsAtMostFiveAndNeverFromHttpsToHttp) {
    // Atomic because the handler runs while the test's own thread is blocked in Http::Get.
    std::atomic<int> plainAnswers{0};  // answers the plain server gave (not redirects)
    // The two servers need each other's address. This one is captured by reference and filled in
    // once the TLS server is up, before any request is made.
    std::string tlsBase;                // where /to-tls sends
    TestServer plain([&](const std::string& path) -> std::string {
        if (path == "/to-tls-down") return TestServer::Redirect(tlsBase + "/down");
        if (path.rfind("/hop/", 0) == 0) {
            // Each hop counts down by one, so the number in the path is the number of redirects:
            // /hop/5 uses up exactly the five allowed, and /hop/6 needs one too many. The
            // substr(5) skips "/hop/".
            const int left = std::stoi(path.substr(5));
            if (left > 0) return TestServer::Redirect("/hop/" + std::to_string(left - 1));
            ++plainAnswers;
            return TestServer::Ok(R"({"values":[["a","b"]]})");
        }
        if (path == "/file") return TestServer::Redirect("file:///etc/passwd");
        // Written out by hand because this redirect has no Location header.
        if (path == "/nowhere") return "HTTP/1.1 302 Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        return TestServer::Ok("not here", 404);
    });
    struct Case {
        std::string url;
        std::string error;  // part of the error text; empty: the answer arrives
    };
    std::vector<Case> cases = {
        {plain.Url("/hop/0"), ""},
        {plain.Url("/hop/5"), ""},
        {plain.Url("/hop/6"), "more than 5 redirects"},
        {plain.Url("/file"), "unsupported URL"},
        {plain.Url("/nowhere"), "HTTP 302"},  // a redirect without a target is a bad answer
    };
    HttpOptions options;
    options.timeoutMs = 5000;
#ifdef COINSTACK_TEST_TLS
    TlsIdentity id;
    std::unique_ptr<TestServer> tls = TlsTestServer(id, [&](const std::string& path) -> std::string {
        if (path == "/hello") return TestServer::Ok(R"({"values":[["a","b"]]})");
        if (path == "/down") return TestServer::Redirect(plain.Url("/hop/0"));
        if (path == "/across") return TestServer::Redirect(tlsBase + "/hello");
        return TestServer::Ok("not here", 404);
    });
    tlsBase = tls->Url("");
    // Makes the client accept the test server's own certificate. The check after the loop leaves
    // this option out and expects a refusal.
    options.trustedCertificatesPem = id.CertificatePem();
    cases.push_back({tls->Url("/hello"), ""});
    cases.push_back({tls->Url("/across"), ""});  // https to https
    cases.push_back({plain.Url("/to-tls-down"), "redirect from https to http refused"});  // http, https, http
    cases.push_back({tls->Url("/down"), "redirect from https to http refused"});
#endif
    for (const Case& c : cases) {
        // Earlier cases raise the counter too, /hop/0 and /hop/5 among them, so only the change
        // during this request means something.
        const int before = plainAnswers;
        const HttpResponse r = Http::Get(c.url, options);
        if (c.error.empty()) {
            EXPECT_TRUE(r.ok) << c.url << ": " << r.error;
            if (r.ok) {
                EXPECT_EQ(json::parse(r.body)["values"][0][1], "b") << c.url;
            }
        } else {
            EXPECT_FALSE(r.ok) << c.url;
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << ": " << r.error;
            // The error text alone would not show that the refusal came in time. Both downgrade
            // cases lead to /hop/0 on the plain server, which would have raised the counter if it
            // had been asked.
            if (c.error.find("https to http") != std::string::npos) {
                EXPECT_EQ(plainAnswers, before) << c.url << ": the http target was asked";
            }
        }
    }
#ifdef COINSTACK_TEST_TLS
    // Trust is the system's alone without the option: the test certificate is refused.
    EXPECT_FALSE(Http::Get(tls->Url("/hello")).ok);
#else
    // Comes last, so the plain http cases have already run and a failure among them still fails
    // the test.
    GTEST_SKIP() << "the https cases need OpenSSL's headers (libssl-dev)";
#endif
}

TEST_F(ServicesTest, AsyncGetDeliversOnTheMainThreadAtAFrame) {
    TestServer server([](const std::string&) { return TestServer::Ok("{\"x\":1}"); });
    const auto mainThread = std::this_thread::get_id();
    int calls = 0;
    bool onMain = false;
    long frameSeen = -1;
    Http::GetAsync(server.Url("/a"), [&](const HttpResponse& r) {
        ++calls;
        onMain = std::this_thread::get_id() == mainThread;
        frameSeen = rt->time().frameCount;
        EXPECT_TRUE(r.ok);
    });
    // A request counts as pending until its callback has run, not merely until the transfer is
    // done.
    EXPECT_EQ(Http::PendingCount(), 1);
    // The answer waits for a frame, however long the transfer has been done.
    for (int i = 0; i < 200 && server.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The request has reached the server by now. The extra 50 ms let the answer come in, so that a
    // count of zero is down to no frame having run and not to a slow transfer.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    // SetUp steps no frames, so frame 1 is the earliest that can deliver. The starting value of -1
    // would show a callback that never ran.
    EXPECT_GE(frameSeen, 1);
    EXPECT_EQ(Http::PendingCount(), 0);
}

TEST_F(ServicesTest, AsyncGetOfANonWebUrlFailsAtTheNextFrame) {
    HttpResponse seen;
    bool called = false;
    Http::GetAsync("file:///etc/passwd", [&](const HttpResponse& r) {
        called = true;
        // Copied out of the callback so that the checks can look at it after the frame.
        seen = r;
    });
    EXPECT_FALSE(called);  // never inside the call that started it
    // The refused URL is pending like a real transfer, so errors and answers reach the caller in
    // the same way, in a frame.
    EXPECT_EQ(Http::PendingCount(), 1);
    Frames(1);
    ASSERT_TRUE(called);
    EXPECT_FALSE(seen.ok);
    EXPECT_NE(seen.error.find("unsupported URL"), std::string::npos) << seen.error;
    EXPECT_EQ(Http::PendingCount(), 0);
}

TEST_F(ServicesTest, EndingTheRuntimeCancelsAStalledGetPromptly) {
    // This handler never answers, so the transfer is still open when the runtime ends.
    TestServer server([](const std::string&) { return std::string(); });
    bool called = false;
    Http::GetAsync(server.Url("/stall"), [&](const HttpResponse&) { called = true; });
    // Waits up to a second, 200 times 5 ms, for the request to arrive, so that the reset meets a
    // transfer that is under way.
    for (int i = 0; i < 200 && server.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto t0 = std::chrono::steady_clock::now();
    // Only the destruction is timed. TearDown resets rt again, which does nothing on an empty
    // pointer.
    rt.reset();
    const auto waited = std::chrono::steady_clock::now() - t0;
    // A cancelled request is dropped in silence: its callback is not run with an error either.
    EXPECT_FALSE(called);
    EXPECT_LT(waited, std::chrono::seconds(2));  // well below the 15 s transfer timeout
}
