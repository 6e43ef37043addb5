// The desktop build's HTTP client: GET over libcurl, blocking or on a worker
// thread for GetAsync (whose jobs the hub keeps: http_jobs.cpp). The browser
// build has app/web/fetch_http.cpp in its place.
//
// Redirects are followed here, one request at a time, not by libcurl: every
// hop is checked before it is asked for. At most kMaxRedirects are followed,
// only to http:// or https://, and never from https:// down to http:// (what
// came over TLS must not be handed on in clear text, where anyone on the way
// could answer in the server's name); such a redirect fails the request like
// a bad answer, with the reason in its error.
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <chrono>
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

constexpr int kMaxRedirects = 5;

bool IsHttps(const std::string& url) {
    return url.size() >= 8 && curl_strnequal(url.c_str(), "https://", 8);
}

/// One request, its redirect not followed: a redirect's absolute target comes
/// back in `location` (empty when the answer is not one).
HttpResponse DoRequest(const std::string& url, const HttpOptions& opt, long timeoutMs,
                       const std::atomic<bool>* cancel, std::string& location) {
    HttpResponse r;
    location.clear();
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
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);  // DoGet checks and follows each hop
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);       // required with threads and timeouts
    curl_easy_setopt(c, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, std::min(opt.connectTimeoutMs, timeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_blob trusted{};
    if (!opt.trustedCertificatesPem.empty()) {
        trusted.data = const_cast<char*>(opt.trustedCertificatesPem.data());
        trusted.len = opt.trustedCertificatesPem.size();
        trusted.flags = CURL_BLOB_NOCOPY;  // the options outlive the transfer
        curl_easy_setopt(c, CURLOPT_CAINFO_BLOB, &trusted);
    }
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
    char* next = nullptr;
    if (rc == CURLE_OK && r.status >= 300 && r.status < 400 &&
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &next) == CURLE_OK && next)
        location = next;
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

HttpResponse DoGet(const std::string& url, const HttpOptions& opt, const std::atomic<bool>* cancel) {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    HttpResponse r;
    if (!CheckWebUrl(url, r)) return r;
    const auto start = std::chrono::steady_clock::now();
    std::string at = url, next;
    for (int redirects = 0;; ++redirects) {
        const long spent = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
        if (redirects > 0 && spent >= opt.timeoutMs) {
            r = HttpResponse{};
            r.error = "timed out after " + std::to_string(redirects) + " redirect(s)";
            return r;
        }
        r = DoRequest(at, opt, std::max(1L, opt.timeoutMs - spent), cancel, next);
        if (next.empty()) return r;  // an answer, or a failure
        HttpResponse refused;
        refused.status = r.status;
        if (redirects == kMaxRedirects) {
            refused.error = "more than " + std::to_string(kMaxRedirects) + " redirects (the last to " + next + ")";
            return refused;
        }
        if (!CheckWebUrl(next, refused)) {
            refused.error = "redirect from " + at + " refused: " + refused.error;
            return refused;
        }
        if (IsHttps(at) && !IsHttps(next)) {
            refused.error = "redirect from https to http refused (" + at + " -> " + next + ")";
            return refused;
        }
        at = next;
    }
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
