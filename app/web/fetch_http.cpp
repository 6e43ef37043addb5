// The page's HTTP client: GetAsync's transfers over the browser's fetch (there
// are no threads in the page). The hub keeps the jobs and hands finished
// answers to their callbacks at a frame, as in the desktop build
// (engine/services/http_jobs.cpp); the desktop's libcurl client is
// engine/services/http.cpp.
#include <emscripten/fetch.h>

#include <cstring>
#include <memory>

#include "engine/services/http_jobs.h"

namespace engine {

// A blocking GET would stall the page's only thread.
HttpResponse Http::Get(const std::string& url, const HttpOptions&) {
    HttpResponse r;
    r.error = "a blocking GET is not available in the browser: " + url;
    return r;
}

namespace {

// What a fetch carries to its callbacks.
struct Fetch {
    std::shared_ptr<HttpTransfer> transfer;
    std::size_t maxBytes = 0;
};

// The browser calls back on the page's one thread, between frames.
void Finish(emscripten_fetch_t* f, bool transferred) {
    std::unique_ptr<Fetch> fetch(static_cast<Fetch*>(f->userData));
    HttpResponse& r = fetch->transfer->response;
    r.status = f->status;
    if (!transferred) {
        r.error = f->status == 0 ? "network error or timeout" : "HTTP " + std::to_string(f->status);
    } else if (static_cast<std::size_t>(f->numBytes) > fetch->maxBytes) {
        r.error = "answer larger than " + std::to_string(fetch->maxBytes) + " bytes";
    } else {
        r.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        r.ok = r.status >= 200 && r.status < 300;
        if (!r.ok) r.error = "HTTP " + std::to_string(r.status);
    }
    fetch->transfer->done = true;
    emscripten_fetch_close(f);
}

}  // namespace

std::thread StartHttpTransfer(const std::string& url, const HttpOptions& options,
                              std::shared_ptr<HttpTransfer> transfer) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.timeoutMs);
    attr.userData = new Fetch{std::move(transfer), options.maxBytes};
    attr.onsuccess = [](emscripten_fetch_t* f) { Finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Finish(f, false); };
    emscripten_fetch(&attr, url.c_str());
    return {};  // the browser does the transfer: nothing to join
}

}  // namespace engine
