// The desktop build's HTTP client: GET over libcurl, blocking or on a worker
// thread for GetAsync (whose jobs the hub keeps: http_jobs.cpp). The browser
// build has app/web/fetch_http.cpp in its place.
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "engine/services/http_jobs.h"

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

// libcurl calls this for each chunk of the body and treats a return value other than the chunk's
// length as a write error. The size is tested before appending, so the body never grows past
// maxBytes: with a limit of 1000 and 900 bytes held, a chunk of 100 still fits and one of 101 ends
// the transfer.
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
    // A null cancel means the caller cannot cancel, as with Http::Get.
    return (t->cancel && t->cancel->load()) ? 1 : 0;  // non-zero aborts
}

HttpResponse DoGet(const std::string& url, const HttpOptions& opt, const std::atomic<bool>* cancel) {
    static std::once_flag once;
    // Several workers may get here at once; call_once makes the others wait until libcurl's global
    // setup has finished.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse r;
    if (!CheckWebUrl(url, r)) return r;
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
    // CheckWebUrl sees only the first URL, so redirect targets need their own limit on schemes.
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
    // The handle keeps pointers to errbuf and t, so both locals must live until curl_easy_cleanup.
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);

    // The multi interface lets a worker notice a cancel within one poll slice
    // (a cancelled job is being joined by the main thread).
    CURLcode rc = CURLE_OK;
    CURLM* m = curl_multi_init();
    if (!m) {
        // Without a multi handle the blocking call does the work, and a cancel is noticed through
        // OnProgress instead.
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
        // Stands only until the result is read below. If the loop broke off on a multi error there
        // may be no DONE message, and the transfer must then count as failed.
        rc = cancelled ? CURLE_ABORTED_BY_CALLBACK : CURLE_RECV_ERROR;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(m, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) rc = msg->data.result;
        if (cancelled) rc = CURLE_ABORTED_BY_CALLBACK;
        // The easy handle has to leave the multi handle before either is cleaned up, and it must
        // still exist for the status query below.
        curl_multi_remove_handle(m, c);
        curl_multi_cleanup(m);
    }
    // Read on failure as well: an answer that is too large can carry status 200 while ok stays
    // false.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    curl_easy_cleanup(c);

    if (rc != CURLE_OK) {
        // Tested before rc, because libcurl sees the size limit only as a general write error.
        if (t.tooLarge)
            r.error = "answer larger than " + std::to_string(opt.maxBytes) + " bytes";
        else if (rc == CURLE_ABORTED_BY_CALLBACK)
            r.error = "cancelled";
        else
            r.error = errbuf[0] ? std::string(errbuf) : std::string(curl_easy_strerror(rc));
        return r;
    }
    // The body is handed over whatever the status, so a 404 has ok false, the error "HTTP 404" and
    // still its page text.
    r.body = std::move(t.body);
    r.ok = r.status >= 200 && r.status < 300;
    if (!r.ok) r.error = "HTTP " + std::to_string(r.status);
    return r;
}

}  // namespace

HttpResponse Http::Get(const std::string& url, const HttpOptions& options) { return DoGet(url, options, nullptr); }

// ============================================================ GetAsync's transfers

std::thread StartHttpTransfer(const std::string& url, const HttpOptions& options,
                              std::shared_ptr<HttpTransfer> transfer) {
    // Everything is captured by value, since the caller's references may be gone while the thread
    // runs; the shared pointer keeps the transfer alive.
    return std::thread([transfer, url, options] {
        transfer->response = DoGet(url, options, &transfer->cancel);
        // Must come last: the main thread reads response once it sees this atomic flag set.
        transfer->done = true;
    });
}

}  // namespace engine
