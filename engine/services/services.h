// Services: the outside services the game talks to, as interfaces with local
// defaults that run on this machine without any network account.
//
// Sections: event journal · progression analytics · event and remote
// configuration · social SDK · haptics · device memory · HTTP GET · the hub.
// Sound effects are beside them in audio.h (a Runtime subsystem of their own).
//
// The hub (`Services`) is a Runtime subsystem, so every Runtime (every test)
// starts with fresh services. The game calls them through the interfaces
// (Services::Progression(), Events(), Social(), the Haptics facade); the local
// services behind them are the only ones this build has. Every callback a service makes (remote-config update,
// social SDK completion, an asynchronous HTTP answer) runs on the main thread
// inside Runtime::Frame, in the subsystem phase (after Update, before
// LateUpdate) — never from a worker thread and never inside the call that
// registered it.
//
// Event journal: the local analytics services append every event as one JSON
// object per line to "events.jsonl" in the data folder, e.g.
//   {"service":"events","kind":"custom","name":"StackCoin","value":"StackCoinCount=7;…","frame":12,"time":…}
//   {"service":"progression","kind":"progression","name":"Level 0","value":1,
//    "status":"Start","level":"Level 0","frame":3,"time":…}
// service: "progression" | "events"; kind: "custom" | "design" | "progression";
// value: the event's number or text (a progression event's status number);
// progression events also carry status (text) and level (the level text), the
// event service's ones also environment. A journal that cannot be written
// gives one log line per failure streak and the events are dropped; play goes on.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loop/runtime.h"

namespace engine {

// ============================================================ event journal

/// Appends analytics events to "events.jsonl" in the data folder. The file is
/// bounded: once it holds kMaxFileBytes it becomes "events.jsonl.1" (replacing
/// the older generation) and a new file starts. A symbolic link in its place is
/// not followed: the events are then kept in memory only (one error line).
class EventJournal {
public:
    static constexpr long long kMaxFileBytes = 1 << 20;

    /// Adds the frame and wall-clock time, writes one line, keeps it in memory.
    void Append(nlohmann::json event);
    /// The most recent events (at most 1000), oldest first, written or not.
    const std::deque<nlohmann::json>& Entries() const { return entries_; }
    /// Entries with this service and kind ("" matches any), oldest first.
    std::vector<nlohmann::json> Find(const std::string& service, const std::string& kind = "") const;
    /// Path of the journal file in the current data folder.
    static std::string Path();

private:
    std::deque<nlohmann::json> entries_;
    bool failing_ = false;  // a failure was logged; cleared by the next successful write
};

// ============================================================ progression analytics

/// Progression status, numbered as the analytics service numbers it.
enum class ProgressionStatus : int { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
const char* ProgressionStatusName(ProgressionStatus s);

class IProgressionAnalytics {
public:
    virtual ~IProgressionAnalytics() = default;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    /// One progression event: a status and a single progression level text ("Level 0").
    virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression01) = 0;
    /// One design event: a name and a value.
    virtual void NewDesignEvent(const std::string& eventName, float value) = 0;
};

/// Local default: journals events under service "progression".
class LocalProgressionAnalytics : public IProgressionAnalytics {
public:
    void Initialize() override;
    bool IsInitialized() const override { return initializeCount > 0; }
    void NewProgressionEvent(ProgressionStatus status, const std::string& progression01) override;
    void NewDesignEvent(const std::string& eventName, float value) override;
    int initializeCount = 0;
};

// ============================================================ event and remote configuration

/// Progression type of the event service: started 0, completed 1, failed 2.
enum class EventProgressionType : int { Started = 0, Completed = 1, Failed = 2 };
const char* EventProgressionTypeName(EventProgressionType t);

class IEventService {
public:
    virtual ~IEventService() = default;
    virtual void Initialize() = 0;
    /// The library has finished initialising (remote values may still be on their way).
    virtual bool IsLibraryReady() const = 0;
    /// A custom event with one text parameter.
    virtual void CustomEvent(const std::string& name, const std::string& parameter) = 0;
    /// A custom event with a number.
    virtual void CustomEvent(const std::string& name, float value) = 0;
    /// A progression event: type, environment ("Level") and stage ("Level 2").
    virtual void ProgressionEvent(EventProgressionType type, const std::string& environment,
                                  const std::string& stage) = 0;
    /// Runs `callback` on the main thread, at a frame, after each later update
    /// of the remote configuration. With a non-null `owner`, a new registration
    /// replaces that owner's earlier one (so re-registering every frame keeps a
    /// single listener) and it stays until replaced or removed. Without an
    /// owner the callback runs at the next update only, then is dropped.
    virtual void OnRemoteConfigUpdated(std::function<void()> callback, const void* owner = nullptr) = 0;
    virtual void RemoveRemoteConfigListener(const void* owner) = 0;
    /// The remote text value of `key`, or `defaultValue` when there is none.
    virtual std::string GetRemoteConfigString(const std::string& key, const std::string& defaultValue) const = 0;
    /// Called by the hub once per frame (subsystem phase): run due callbacks.
    virtual void DeliverCallbacks() {}
};

/// Local default. Journals events under service "events". Remote values come
/// from a URL (SetRemoteConfigUrl: an HTTP GET answering a JSON object) or
/// else from "remote_config.json" in the data folder (a JSON object of key ->
/// value). Initialize() reads them; the update callbacks run at the next
/// frame (for a URL: the frame at which the answer is delivered). A missing file counts as an
/// update with no values; a malformed file or answer gives one log line (the
/// file: no values, still an update; the URL: no update at all).
class LocalEventService : public IEventService {
public:
    void Initialize() override;
    bool IsLibraryReady() const override { return ready_; }
    void CustomEvent(const std::string& name, const std::string& parameter) override;
    void CustomEvent(const std::string& name, float value) override;
    void ProgressionEvent(EventProgressionType type, const std::string& environment,
                          const std::string& stage) override;
    void OnRemoteConfigUpdated(std::function<void()> callback, const void* owner = nullptr) override;
    void RemoveRemoteConfigListener(const void* owner) override;
    std::string GetRemoteConfigString(const std::string& key, const std::string& defaultValue) const override;

    /// Fetch remote values from this URL at Initialize (empty: the local file).
    void SetRemoteConfigUrl(std::string url) { url_ = std::move(url); }
    /// Tests: replaces the remote values as if the service had sent them; the
    /// update callbacks run at the next frame.
    void SimulateRemoteUpdate(nlohmann::json values);
    /// A remote answer's text as its values: an object, or a discarded value
    /// with the reason in `why` (malformed, not an object, nested or sized
    /// beyond any real answer).
    static nlohmann::json ParseAnswer(std::string_view text, std::string& why);
    /// Delivers a pending update to the listeners.
    void DeliverCallbacks() override;

    int initializeCount = 0;
    int updateCount = 0;  // updates delivered so far
    size_t listenerCount() const { return listeners_.size(); }

private:
    struct Listener {
        std::function<void()> fn;
        const void* owner = nullptr;
        bool removed = false;
    };
    void Receive(nlohmann::json values);  // main thread
    bool ready_ = false;
    bool updatePending_ = false;
    std::string url_;
    nlohmann::json values_ = nlohmann::json::object();
    std::vector<std::shared_ptr<Listener>> listeners_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // async answers check it
};

// ============================================================ social SDK

class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    /// Starts the SDK; `onInitComplete` runs later on the main thread (also on
    /// failure: check IsInitialized()). `onHideUnity` gets whether the game is shown.
    virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) = 0;
    /// The app-activation report.
    virtual void ActivateApp() = 0;
    virtual void SetAdvertiserTrackingEnabled(bool on) = 0;
    virtual void SetAutoLogAppEventsEnabled(bool on) = 0;
    /// Called by the hub once per frame (subsystem phase): run due callbacks.
    virtual void DeliverCallbacks() {}
};

/// Local default: records what it was asked; Init completes at the next frame.
class LocalSocialSdk : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) override;
    void ActivateApp() override { ++activateAppCount; }
    void SetAdvertiserTrackingEnabled(bool on) override { advertiserTrackingEnabled = on; }
    void SetAutoLogAppEventsEnabled(bool on) override { autoLogAppEventsEnabled = on; }
    /// Completes a pending Init.
    void DeliverCallbacks() override;

    bool failInit = false;  // tests: the next Init completes without initialising
    bool initialized = false;
    int initCount = 0;
    int activateAppCount = 0;
    bool advertiserTrackingEnabled = false;
    bool autoLogAppEventsEnabled = false;
    std::function<void(bool)> onHideUnity;  // kept as the SDK would keep it

private:
    std::vector<std::function<void()>> pendingInit_;
};

// ============================================================ haptics

/// Haptic presets with the haptics library's numbers.
enum class HapticTypes : int {
    None = -1,
    Selection = 0,
    Success = 1,
    Warning = 2,
    Failure = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
    RigidImpact = 7,
    SoftImpact = 8,
};

class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Haptic(HapticTypes type) = 0;
    /// The presets played so far (the most recent ones in a long session), oldest first.
    virtual const std::vector<HapticTypes>& Played() const = 0;
    virtual void ClearPlayed() = 0;
};

/// Local default: presets are recorded, and passed on to a vibration motor
/// when the front end has one (the web page's navigator.vibrate).
class LocalHaptics : public IHaptics {
public:
    /// Plays kept for Played(): a long session keeps the most recent ones only.
    static constexpr size_t kMaxRecorded = 1000;
    void Haptic(HapticTypes type) override {
        if (played_.size() >= 2 * kMaxRecorded) played_.erase(played_.begin(), played_.end() - kMaxRecorded);
        played_.push_back(type);
        if (motor_) motor_(type);
    }
    const std::vector<HapticTypes>& Played() const override { return played_; }
    void ClearPlayed() override { played_.clear(); }
    /// What plays each preset on a device (none: recorded only).
    void SetMotor(std::function<void(HapticTypes)> motor) { motor_ = std::move(motor); }

private:
    std::vector<HapticTypes> played_;
    std::function<void(HapticTypes)> motor_;
};

/// Static access to the current runtime's haptics.
struct Haptics {
    static void Haptic(HapticTypes type);
    static const std::vector<HapticTypes>& Played();
    /// Number of times `type` was played.
    static int Count(HapticTypes type);
    static void ClearPlayed();
};

// ============================================================ device memory

struct Device {
    /// Installed memory in megabytes: the override of the current runtime when
    /// set, else MemTotal of /proc/meminfo / 1024 (0 + one log line when unreadable).
    static int systemMemorySize();
    /// Tests and the --memory-mb option: pretend the device has `mb` megabytes
    /// (current runtime only; <= 0 clears).
    static void SetSystemMemorySizeOverride(int mb);
    /// MemTotal of a /proc/meminfo text in megabytes, or -1 when absent or bad.
    static int ParseMemInfoMB(const std::string& meminfo);
};

// ============================================================ HTTP GET

struct HttpResponse {
    bool ok = false;     // an answer with status 200..299 arrived in full
    long status = 0;     // HTTP status (0: no answer)
    std::string body;
    std::string error;   // when !ok: the network error text or "HTTP <status>"
};

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long timeoutMs = 15000;                 // whole transfer, redirects included
    std::size_t maxBytes = 8u << 20;        // larger answers fail
    /// Certificates (PEM) trusted for https besides the system's, e.g. those of
    /// a server of one's own; empty: the system's alone.
    std::string trustedCertificatesPem;
};

struct Http {
    /// Blocking GET over http:// or https:// (tools, worker threads; never in a frame).
    static HttpResponse Get(const std::string& url, const HttpOptions& options = {});
    /// Runs the GET in the background (on a worker thread; in the browser
    /// build, the browser's fetch). `done` runs on the main thread in the
    /// subsystem phase of a later frame of the current Runtime; it is dropped
    /// (and the transfer cancelled) when that Runtime ends first.
    static void GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done,
                         const HttpOptions& options = {});
    /// `text` percent-encoded for one URL path segment or query value: every
    /// byte but A–Z a–z 0–9 - . _ ~ becomes %XX.
    static std::string Escape(const std::string& text);
    /// GETs started with GetAsync of the current runtime that have not been delivered yet.
    static int PendingCount();
};

// ============================================================ the hub

class Services : public Subsystem {
public:
    Services();
    ~Services() override;

    /// The hub of the current runtime (created on first use).
    static Services& Current();

    static IProgressionAnalytics& Progression();
    static IEventService& Events();
    static ISocialSdk& Social();
    static IHaptics& HapticEngine();
    static EventJournal& Journal();
    /// The local services behind those interfaces (the only ones this build
    /// has), for their settings (the remote-configuration address) and tests.
    static LocalProgressionAnalytics* LocalProgression();
    static LocalEventService* LocalEvents();
    static LocalSocialSdk* LocalSocial();
    static LocalHaptics* LocalHapticEngine();

    /// Delivers the services' pending callbacks and finished HTTP answers.
    void OnFrame() override;
    int Priority() const override { return -100; }  // before tweens

    // Internal state reached by the facades above.
    int memoryOverrideMB = 0;
    struct HttpJobs;  // GetAsync's jobs, for both HTTP clients: engine/services/http_jobs.h
    std::unique_ptr<HttpJobs> http;

private:
    std::unique_ptr<LocalProgressionAnalytics> progression_;
    std::unique_ptr<LocalEventService> events_;
    std::unique_ptr<LocalSocialSdk> social_;
    std::unique_ptr<LocalHaptics> haptics_;
    EventJournal journal_;
};

}  // namespace engine
