// The page's HTTP: GetAsync over the browser's fetch (there are no threads in
// the page), and the services hub's life and frame hook, which hands finished
// answers to their callbacks on the main loop as the desktop build does.
// The desktop build's libcurl client is engine/services/http.cpp.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/services/services.h"

namespace engine {

// A blocking GET would stall the page's only thread.
HttpResponse Http::Get(const std::string& url, const HttpOptions&) {
    HttpResponse r;
    r.error = "a blocking GET is not available in the browser: " + url;
    return r;
}

struct Services::HttpJobs {
    struct Shared {
        bool done = false;
        bool dropped = false;  // the hub ended first: the answer goes nowhere
        std::size_t maxBytes = 0;
        HttpResponse response;
    };
    struct Job {
        std::shared_ptr<Shared> shared;
        std::function<void(const HttpResponse&)> callback;
    };
    std::vector<Job> jobs;

    ~HttpJobs() {
        for (auto& j : jobs) j.shared->dropped = true;
    }

    void Deliver() {
        std::vector<Job> finished;
        for (auto it = jobs.begin(); it != jobs.end();) {
            if (it->shared->done) {
                finished.push_back(std::move(*it));
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& j : finished)
            if (j.callback) j.callback(j.shared->response);
    }
};

namespace {

void Finish(emscripten_fetch_t* f, bool transferred) {
    auto* holder = static_cast<std::shared_ptr<Services::HttpJobs::Shared>*>(f->userData);
    auto& shared = **holder;
    HttpResponse& r = shared.response;
    r.status = f->status;
    if (!transferred) {
        r.error = f->status == 0 ? "network error or timeout" : "HTTP " + std::to_string(f->status);
    } else if (static_cast<std::size_t>(f->numBytes) > shared.maxBytes) {
        r.error = "answer larger than " + std::to_string(shared.maxBytes) + " bytes";
    } else {
        r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        r.ok = r.status >= 200 && r.status < 300;
        if (!r.ok) r.error = "HTTP " + std::to_string(r.status);
    }
    shared.done = true;
    delete holder;
    emscripten_fetch_close(f);
}

}  // namespace

void Http::GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done,
                    const HttpOptions& options) {
    Services& hub = Services::Current();
    Services::HttpJobs::Job job;
    job.shared = std::make_shared<Services::HttpJobs::Shared>();
    job.shared->maxBytes = options.maxBytes;
    job.callback = std::move(done);
    const std::string head = url.substr(0, 8);
    if (head.rfind("http://", 0) != 0 && head.rfind("https://", 0) != 0) {
        job.shared->response.error = "unsupported URL (only http:// and https://): " + url;
        job.shared->done = true;
    } else {
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs);
        attr.userData = new std::shared_ptr<Services::HttpJobs::Shared>(job.shared);
        attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
        attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
        emscripten_fetch(&attr, url.c_str());
    }
    hub.http->jobs.push_back(std::move(job));
}

int Http::PendingCount() { return static_cast<int>(Services::Current().http->jobs.size()); }

Services::Services()
    : http(std::make_unique<HttpJobs>()),
      progression_(std::make_unique<LocalProgressionAnalytics>()),
      events_(std::make_unique<LocalEventService>()),
      social_(std::make_unique<LocalSocialSdk>()),
      haptics_(std::make_unique<LocalHaptics>()) {}

Services::~Services() { http.reset(); }

void Services::OnFrame() {
    http->Deliver();
    events_->DeliverCallbacks();
    social_->DeliverCallbacks();
}

}  // namespace engine
