// Services: local defaults of the outside services, device memory, the hub.
//
// Sections: names · event journal · progression analytics · event and remote
// configuration · social SDK · haptics · device memory · the hub.
// HTTP is beside it: what both clients share in http_jobs.cpp, the desktop's
// libcurl client in http.cpp, the browser's fetch in app/web/fetch_http.cpp.
#include "engine/services/services.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/json_limits.h"
#include "engine/services/http_jobs.h"
#include "engine/storage/log.h"
#include "engine/storage/storage.h"

namespace engine {

using nlohmann::json;

// ============================================================ names

const char* ProgressionStatusName(ProgressionStatus s) {
    // A value outside the three named cases, for instance an integer cast to the enum, reads
    // "Undefined".
    switch (s) {
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
        default: return "Undefined";
    }
}

// Here the default case carries "Failed", so a value that is neither Started nor Completed also
// reads as a failure.
const char* EventProgressionTypeName(EventProgressionType t) {
    switch (t) {
        case EventProgressionType::Started: return "Started";
        case EventProgressionType::Completed: return "Completed";
        default: return "Failed";
    }
}

// ============================================================ event journal

std::string EventJournal::Path() { return Storage::PathOf("events.jsonl"); }

// Takes the event by value so it can stamp it before storing it. The entry in memory is kept even
// when the file write below fails, so Find still sees it. The event must be a JSON object, since
// the stamps are set by key.
void EventJournal::Append(json event) {
    // Without a current Runtime there is no frame to count, and the event goes out with no "frame"
    // key.
    if (Runtime* rt = Runtime::CurrentOrNull()) event["frame"] = rt->time().frameCount;
    using namespace std::chrono;
    // Seconds since the epoch with a millisecond fraction: a count of 1500 ms is stored as 1.5.
    event["time"] = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() / 1000.0;

    // Indent -1 keeps the event on one line, which the one-object-per-line file depends on. The
    // replace handler substitutes invalid UTF-8 where the default would throw. This has to come
    // before the move below empties `event`.
    const std::string line = event.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    entries_.push_back(std::move(event));
    // One entry comes in per call, so dropping one is enough to hold the list at 1000, oldest out
    // first.
    if (entries_.size() > 1000) entries_.pop_front();

    const std::string path = Path();
    Storage::RotateWhenOver(path, kMaxFileBytes);
    std::string why;
    std::FILE* f = Storage::OpenAppendNoFollow(path, &why);  // a link planted there is refused
    bool ok = f != nullptr;
    if (f) {
        ok = std::fwrite(line.data(), 1, line.size(), f) == line.size();
        if (!ok) why = std::strerror(errno);
        // Buffered bytes may reach the disk only at fclose, so a full disk can first show here.
        // The close comes first in the condition, so it happens even after a failed write, and
        // `ok` then keeps the earlier reason.
        if (std::fclose(f) != 0 && ok) {
            ok = false;
            why = std::strerror(errno);
        }
    }
    if (ok) {
        failing_ = false;
        return;
    }
    // Logs once per outage: three failed appends in a row give one error, and a success clears the
    // flag so that the next failure is reported again.
    if (!failing_)
        Debug::LogError("Analytics events cannot be written to " + path + " (" + why +
                        "); events are dropped until it can be written");
    failing_ = true;
}

std::vector<json> EventJournal::Find(const std::string& service, const std::string& kind) const {
    std::vector<json> out;
    // An empty filter matches everything, and an event lacking the key counts as having an empty
    // one. Matches are copied out oldest first.
    for (const json& e : entries_)
        if ((service.empty() || e.value("service", "") == service) && (kind.empty() || e.value("kind", "") == kind))
            out.push_back(e);
    return out;
}

// ============================================================ progression analytics

void LocalProgressionAnalytics::Initialize() { ++initializeCount; }

void LocalProgressionAnalytics::NewProgressionEvent(ProgressionStatus status, const std::string& progression01) {
    // The status is stored twice, as its number in "value" and as text in "status"; the
    // progression name likewise fills both "name" and "level".
    Services::Journal().Append({{"service", "progression"},
                                {"kind", "progression"},
                                {"name", progression01},
                                {"value", static_cast<int>(status)},
                                {"status", ProgressionStatusName(status)},
                                {"level", progression01}});
}

void LocalProgressionAnalytics::NewDesignEvent(const std::string& eventName, float value) {
    Services::Journal().Append(
        {{"service", "progression"}, {"kind", "design"}, {"name", eventName}, {"value", value}});
}

// ============================================================ event and remote configuration

namespace {
// A remote answer holds a few keys with short texts: anything near these
// limits is not one, and is refused before a recursive dump could walk it.
JsonLimits RemoteConfigLimits() {
    JsonLimits l;
    l.maxDepth = 16;
    l.maxValues = 10'000;
    // 256u << 10 is 262144 bytes, or 256 KiB.
    l.maxStringBytes = 256u << 10;
    return l;
}
}  // namespace

// With a URL set, the values come from the network and nothing is pending until an answer arrives;
// otherwise they are read from the local file at once. Either way listeners run later, from
// DeliverCallbacks, not from inside this call.
void LocalEventService::Initialize() {
    ++initializeCount;
    ready_ = true;
    if (!url_.empty()) {
        // The callback captures a raw `this`, so it must test this weak pointer before it touches
        // a member: the service may be gone by the time the answer is delivered.
        std::weak_ptr<int> alive = alive_;
        const std::string url = url_;
        Http::GetAsync(url, [this, alive, url](const HttpResponse& r) {
            if (alive.expired()) return;
            // A failed GET returns without Receive, so the earlier values stay in place and no
            // update is announced.
            if (!r.ok) {
                Debug::LogError("Remote config: GET " + url + " failed: " + r.error);
                return;
            }
            std::string why;
            json values = ParseAnswer(r.body, why);
            if (values.is_discarded()) {
                Debug::LogError("Remote config: the answer of " + url + " is not a JSON object (" + why +
                                "); ignored");
                return;
            }
            Receive(std::move(values));
        });
        return;
    }
    const std::string path = Storage::PathOf("remote_config.json");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Receive(json::object());  // nothing configured: an update with no values
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why;
    json values = ParseAnswer(ss.str(), why);
    if (values.is_discarded()) {
        Debug::LogError("Remote config file " + path + " is not a JSON object (" + why + "); using no remote values");
        // Unlike a bad network answer, a bad file still leads to an update, with an empty object,
        // so listeners are called and lookups give their defaults.
        values = json::object();
    }
    Receive(std::move(values));
}

// Failure is signalled by a discarded value with the reason in `why`. Valid JSON of another type
// is turned into that too: [1,2] gives "it is an array", 5 gives "it is a number".
json LocalEventService::ParseAnswer(std::string_view text, std::string& why) {
    json values = ParseBoundedJson(text, RemoteConfigLimits(), why);
    if (!values.is_discarded() && !values.is_object()) {
        why = std::string("it is ") + (values.is_array() ? "an " : "a ") + values.type_name();
        return json(json::value_t::discarded);
    }
    return values;
}

void LocalEventService::Receive(json values) {
    // The new set replaces the old one whole; keys missing from it are gone, not merged. Two calls
    // before the next delivery lead to one update, showing the later values.
    values_ = std::move(values);
    updatePending_ = true;
}

void LocalEventService::SimulateRemoteUpdate(json values) {
    Receive(values.is_object() ? std::move(values) : json::object());
}

void LocalEventService::DeliverCallbacks() {
    if (!updatePending_) return;
    // Cleared before the callbacks run, so an update received from inside one sets it again and is
    // delivered on the next call.
    updatePending_ = false;
    ++updateCount;
    // Walk a snapshot: listeners added by a callback wait for the next update,
    // listeners removed by one are skipped. Anonymous ones run this once.
    auto snapshot = listeners_;
    // The snapshot shares ownership of the listeners, so those erased here still exist for the
    // loop below.
    std::erase_if(listeners_, [](const std::shared_ptr<Listener>& l) { return l->owner == nullptr; });
    for (auto& l : snapshot)
        if (!l->removed && l->fn) l->fn();
}

void LocalEventService::OnRemoteConfigUpdated(std::function<void()> callback, const void* owner) {
    // An owner has at most one listener: registering again replaces the first. Listeners with a
    // null owner pile up instead.
    if (owner) RemoveRemoteConfigListener(owner);
    auto l = std::make_shared<Listener>();
    l->fn = std::move(callback);
    l->owner = owner;
    listeners_.push_back(std::move(l));
}

void LocalEventService::RemoveRemoteConfigListener(const void* owner) {
    // Anonymous listeners have a null owner, so without this test a null argument would remove all
    // of them.
    if (!owner) return;
    std::erase_if(listeners_, [owner](const std::shared_ptr<Listener>& l) {
        if (l->owner != owner) return false;
        // Erasing from the list does not reach a snapshot being walked; this flag is what stops
        // the call there.
        l->removed = true;
        return true;
    });
}

std::string LocalEventService::GetRemoteConfigString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    // An explicit null counts as a missing key.
    if (it == values_.end() || it->is_null()) return defaultValue;
    if (it->is_string()) return it->get<std::string>();
    // Other types come back as their JSON text: 5 as "5", true as "true". Strings are returned
    // above because dump would put quotes around them.
    return it->dump();
}

void LocalEventService::CustomEvent(const std::string& name, const std::string& parameter) {
    Services::Journal().Append({{"service", "events"}, {"kind", "custom"}, {"name", name}, {"value", parameter}});
}

void LocalEventService::CustomEvent(const std::string& name, float value) {
    Services::Journal().Append({{"service", "events"}, {"kind", "custom"}, {"name", name}, {"value", value}});
}

void LocalEventService::ProgressionEvent(EventProgressionType type, const std::string& environment,
                                         const std::string& stage) {
    Services::Journal().Append({{"service", "events"},
                                {"kind", "progression"},
                                {"name", stage},
                                {"value", static_cast<int>(type)},
                                {"status", EventProgressionTypeName(type)},
                                {"environment", environment},
                                {"level", stage}});
}

// ============================================================ social SDK

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> hide) {
    // Nothing completes here: the callback is queued, and `initialized` is set when
    // DeliverCallbacks reaches it. A later call replaces the hide handler but adds to the queue.
    ++initCount;
    onHideUnity = std::move(hide);
    pendingInit_.push_back(std::move(onInitComplete));
}

void LocalSocialSdk::DeliverCallbacks() {
    if (pendingInit_.empty()) return;
    // The queue is emptied before the callbacks run, so an Init made from one of them waits for
    // the next delivery and does not disturb this loop.
    auto pending = std::move(pendingInit_);
    pendingInit_.clear();
    for (auto& cb : pending) {
        // Set before the callback so that it can read the outcome. On a simulated failure the
        // callback still runs, with `initialized` false.
        initialized = !failInit;
        if (cb) cb();
    }
}

// ============================================================ haptics

void Haptics::Haptic(HapticTypes type) { Services::HapticEngine().Haptic(type); }
const std::vector<HapticTypes>& Haptics::Played() { return Services::HapticEngine().Played(); }
int Haptics::Count(HapticTypes type) {
    int n = 0;
    for (HapticTypes t : Played()) n += (t == type);
    return n;
}
void Haptics::ClearPlayed() { Services::HapticEngine().ClearPlayed(); }

// ============================================================ device memory

int Device::ParseMemInfoMB(const std::string& meminfo) {
    std::istringstream in(meminfo);
    std::string line;
    while (std::getline(in, line)) {
        // rfind with position 0 is a prefix test; substr(9) below then skips the nine characters
        // of "MemTotal:".
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream ls(line.substr(9));
        long long kb = -1;
        std::string unit;
        if (!(ls >> kb) || kb < 0) return -1;
        ls >> unit;
        // A missing unit is accepted as kB, while a different one is refused, since the division
        // below would give a wrong size.
        if (!unit.empty() && unit != "kB") return -1;
        // Integer division rounds down: "MemTotal: 2048000 kB" gives 2000.
        return static_cast<int>(kb / 1024);
    }
    return -1;
}

int Device::systemMemorySize() {
    // The override is looked up on each call, ahead of the cached value, so it can be set or
    // cleared at any time.
    if (Runtime* rt = Runtime::CurrentOrNull()) {
        int o = rt->Get<Services>().memoryOverrideMB;
        if (o > 0) return o;
    }
    // Read once per process, so a failure is also logged once and 0 is then returned from there
    // on.
    static const int real = [] {
        std::ifstream in("/proc/meminfo");
        std::stringstream ss;
        ss << in.rdbuf();
        int mb = in ? ParseMemInfoMB(ss.str()) : -1;
        if (mb < 0) {
            Debug::LogError("Device memory: /proc/meminfo has no readable MemTotal; reporting 0 MB");
            mb = 0;
        }
        return mb;
    }();
    return real;
}

// Zero or a negative number clears the override. It lives in the current Runtime's Services, so
// another Runtime does not see it.
void Device::SetSystemMemorySizeOverride(int mb) { Runtime::Current().Get<Services>().memoryOverrideMB = mb > 0 ? mb : 0; }

// ============================================================ the hub

Services::Services()
    : http(std::make_unique<HttpJobs>()),
      progression_(std::make_unique<LocalProgressionAnalytics>()),
      events_(std::make_unique<LocalEventService>()),
      social_(std::make_unique<LocalSocialSdk>()),
      haptics_(std::make_unique<LocalHaptics>()) {}

// Cancels and joins unfinished GETs first: their callbacks may point at services.
Services::~Services() { http.reset(); }

void Services::OnFrame() {
    // HTTP goes first: a remote configuration answer delivered here marks an update pending, and
    // the next line passes it to the listeners in the same frame.
    http->Deliver();
    events_->DeliverCallbacks();
    social_->DeliverCallbacks();
}

// The static accessors below all resolve through here, so they act on the hub of whichever Runtime
// is current at the time of the call.
Services& Services::Current() { return Runtime::Current().Get<Services>(); }

IProgressionAnalytics& Services::Progression() { return *Current().progression_; }
IEventService& Services::Events() { return *Current().events_; }
ISocialSdk& Services::Social() { return *Current().social_; }
IHaptics& Services::HapticEngine() { return *Current().haptics_; }
EventJournal& Services::Journal() { return Current().journal_; }

// These give the same objects as the interface accessors above, as their local types. The hub
// keeps ownership, so the pointers must not be deleted or kept beyond its life.
LocalProgressionAnalytics* Services::LocalProgression() { return Current().progression_.get(); }
LocalEventService* Services::LocalEvents() { return Current().events_.get(); }
LocalSocialSdk* Services::LocalSocial() { return Current().social_.get(); }
LocalHaptics* Services::LocalHapticEngine() { return Current().haptics_.get(); }

}  // namespace engine
