// HTTP GET over libcurl, the worker threads of GetAsync, and the hub's frame
// hook that hands finished answers to the main thread.
//
// Sections: the blocking GET · asynchronous jobs · the hub's life and frame.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>

#include "engine/services/services.h"

#ifndef COINSTACK_VERSION
#define COINSTACK_VERSION "0"
#endif

namespace engine {

// ============================================================ the blocking GET

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancel = nullptr;
};

size_t OnData(char* data, size_t size, size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t len = size * n;
    if (t->body.size() + len > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, len);
    return len;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return (t->cancel && t->cancel->load()) ? 1 : 0;  // non-zero aborts
}

bool HasWebScheme(const std::string& url) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0;
}

HttpResponse DoGet(const std::string& url, const HttpOptions& opt, const std::atomic<bool>* cancel) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse r;
    if (!HasWebScheme(url)) {
        r.error = "unsupported URL (only http:// and https://): " + url;
        return r;
    }
    CURL* c = curl_easy_init();
    if (!c) {
        r.error = "cannot start an HTTP transfer";
        return r;
    }
    Transfer t;
    t.maxBytes = opt.maxBytes;
    t.cancel = cancel;
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // required with threads and timeouts
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, opt.connectTimeoutMs);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, opt.timeoutMs);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "coinstack/" COINSTACK_VERSION);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    // The multi interface lets a worker notice a cancel within one poll slice
    // (a cancelled job is being joined by the main thread).
    CURLcode rc = CURLE_OK;
    CURLM* m = curl_multi_init();
    if (!m) {
        rc = curl_easy_perform(c);
    } else {
        curl_multi_add_handle(m, c);
        int running = 1;
        bool cancelled = false;
        while (running) {
            if (curl_multi_perform(m, &running) != CURLM_OK) break;
            if (!running) break;
            if (cancel && cancel->load()) {
                cancelled = true;
                break;
            }
            curl_multi_poll(m, nullptr, 0, 50, nullptr);
        }
        rc = cancelled ? CURLE_ABORTED_BY_CALLBACK : CURLE_RECV_ERROR;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) rc = msg->data.result;
        if (cancelled) rc = CURLE_ABORTED_BY_CALLBACK;
        curl_multi_remove_handle(m, c);
        curl_multi_cleanup(m);
    }
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);

    if (rc != CURLE_OK) {
        if (t.tooLarge)
            r.error = "answer larger than " + std::to_string(opt.maxBytes) + " bytes";
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
            r.error = "cancelled";
        else
            r.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        return r;
    }
    r.body = std::move(t.body);
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(r.status);
    return r;
}

}  // namespace

HttpResponse Http::Get(const std::string& url, const HttpOptions& options) { return DoGet(url, options, nullptr); }

// ============================================================ asynchronous jobs

struct Services::HttpJobs {
    struct Shared {
        std::atomic<bool> done{false};
        std::atomic<bool> cancel{false};
        HttpResponse response;  // written by the worker before `done`
    };
    struct Job {
        std::thread worker;
        std::shared_ptr<Shared> shared;
        std::function<void(const HttpResponse&)> callback;
    };
    std::vector<Job> jobs;

    ~HttpJobs() {
        for (auto& j : jobs) j.shared->cancel = true;
        for (auto& j : jobs)
            if (j.worker.joinable()) j.worker.join();
    }

    // Hands finished answers to their callbacks, on the calling (main) thread.
    void Deliver() {
        std::vector<Job> finished;
        for (auto it = jobs.begin(); it != jobs.end();) {
            if (it->shared->done.load()) {
                finished.push_back(std::move(*it));
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
        // Callbacks may start new GETs: they join `jobs` and wait for a later frame.
        for (auto& j : finished) {
            j.worker.join();
            if (j.callback) j.callback(j.shared->response);
        }
    }
};

void Http::GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done,
                    const HttpOptions& options) {
    Services& hub = Services::Current();
    Services::HttpJobs::Job job;
    job.shared = std::make_shared<Services::HttpJobs::Shared>();
    job.callback = std::move(done);
    auto shared = job.shared;
    job.worker = std::thread([shared, url, options] {
        shared->response = DoGet(url, options, &shared->cancel);
        shared->done = true;
    });
    hub.http->jobs.push_back(std::move(job));
}

int Http::PendingCount() { return static_cast<int>(Services::Current().http->jobs.size()); }

// ============================================================ the hub's life and frame

Services::Services()
    : http(std::make_unique<HttpJobs>()),
      progression_(std::make_unique<LocalProgressionAnalytics>()),
      events_(std::make_unique<LocalEventService>()),
      social_(std::make_unique<LocalSocialSdk>()),
      haptics_(std::make_unique<LocalHaptics>()) {}

// Cancels and joins unfinished GETs first: their callbacks may point at services.
Services::~Services() { http.reset(); }

void Services::OnFrame() {
    http->Deliver();
    events_->DeliverCallbacks();
    social_->DeliverCallbacks();
}

}  // namespace engine
