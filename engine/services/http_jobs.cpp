// What both HTTP clients share: the URL helpers and GetAsync's jobs, which the
// hub delivers at a frame (see http_jobs.h). Built into the desktop and the
// browser build alike.
#include "engine/services/http_jobs.h"

#include <algorithm>
#include <cctype>

namespace engine {

// ============================================================ URLs

std::string Http::Escape(const std::string& text) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool CheckWebUrl(const std::string& url, HttpResponse& r) {
    std::string head = url.substr(0, 8);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    if (head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0) return true;
    r.error = "unsupported URL (only http:// and https://): " + url;
    return false;
}

// ============================================================ asynchronous jobs

Services::HttpJobs::~HttpJobs() {
    for (auto& j : jobs) j.transfer->cancel = true;
    for (auto& j : jobs)
        if (j.worker.joinable()) j.worker.join();
}

void Services::HttpJobs::Deliver() {
    std::vector<Job> finished;
    for (auto it = jobs.begin(); it != jobs.end();) {
        if (it->transfer->done.load()) {
            finished.push_back(std::move(*it));
            it = jobs.erase(it);
        } else {
            ++it;
        }
    }
    // Callbacks may start new GETs: they join `jobs` and wait for a later frame.
    for (auto& j : finished) {
        if (j.worker.joinable()) j.worker.join();
        if (j.callback) j.callback(j.transfer->response);
    }
}

void Http::GetAsync(const std::string& url, std::function<void(const HttpResponse&)> done,
                    const HttpOptions& options) {
    Services& hub = Services::Current();
    Services::HttpJobs::Job job;
    job.transfer = std::make_shared<HttpTransfer>();
    job.callback = std::move(done);
    if (CheckWebUrl(url, job.transfer->response))
        job.worker = StartHttpTransfer(url, options, job.transfer);
    else
        job.transfer->done = true;  // the error, at the next frame like any answer
    hub.http->jobs.push_back(std::move(job));
}

int Http::PendingCount() { return static_cast<int>(Services::Current().http->jobs.size()); }

}  // namespace engine
