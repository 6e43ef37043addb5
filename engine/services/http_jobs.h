// The asynchronous GET's bookkeeping, one piece of code for both HTTP clients:
// libcurl on worker threads (engine/services/http.cpp, the desktop build) and
// the browser's fetch (app/web/fetch_http.cpp, the page). The hub keeps the
// GETs in flight here and hands finished answers to their callbacks on the main
// thread; a client only starts a transfer and fills in its answer.
// Private to engine/services and the clients: the game calls Http (services.h).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/services.h"

namespace engine {

/// One GetAsync in flight, shared by the hub and the client doing the transfer.
struct HttpTransfer {
    std::atomic<bool> done{false};    // the client sets it once `response` is written
    std::atomic<bool> cancel{false};  // the hub's Runtime ended: nobody waits for the answer
    HttpResponse response;
};

/// The client's half of GetAsync, one per build. Starts the GET of `url` (a
/// http:// or https:// URL); the client writes `transfer->response` and then
/// sets `transfer->done`, and gives up soon once `transfer->cancel` is set.
/// Returns the worker thread the hub joins before it delivers or lets go of
/// the transfer, or a thread that is not joinable when the client needs none.
std::thread StartHttpTransfer(const std::string& url, const HttpOptions& options,
                              std::shared_ptr<HttpTransfer> transfer);

/// Whether `url` is one the clients fetch (http:// or https://, in any case);
/// if not, `r` gets the error saying so.
bool CheckWebUrl(const std::string& url, HttpResponse& r);

/// The hub's GETs in flight (Services::http).
struct Services::HttpJobs {
    struct Job {
        std::shared_ptr<HttpTransfer> transfer;
        std::function<void(const HttpResponse&)> callback;
        std::thread worker;  // the desktop client's transfer; never joinable in the page
    };
    std::vector<Job> jobs;

    /// Cancels unfinished transfers and waits for their workers; their
    /// callbacks are dropped.
    ~HttpJobs();
    /// Hands finished answers to their callbacks, on the calling (main) thread.
    void Deliver();
};

}  // namespace engine
