// BackgroundWriter: whole-file writes on one worker thread, durable unless asked (see background_writer.h).
#include "engine/storage/background_writer.h"

#include <exception>
#include <system_error>
#include <utility>

#include "engine/core/threads.h"
#include "engine/storage/storage.h"

namespace engine {

namespace {

// Each Submit becomes a job that Queue hands to a worker thread started on the first call; Work
// takes jobs off the front, WriteNow runs the maker and writes the file, and Post stores the
// outcome until TakeOutcomes collects it. The queue, the flags and the outcomes are shared under
// mu_, which is released during the write itself so that callers can go on queueing. Without a
// thread, Queue runs the same WriteNow in the caller.
BackgroundWriter::Outcome WriteNow(const std::string& path, std::vector<std::uint8_t>& bytes,
                                   const BackgroundWriter::Maker& make, bool durable) {
    BackgroundWriter::Outcome o{path, {}};
    if (make) {
        try {
            bytes = make();
        } catch (const std::exception& e) {
            o.error = e.what();
            o.made = false;
            return o;
        }
    }
    const bool ok = durable ? Storage::WriteFileAtomic(path, bytes, &o.error) : Storage::WriteFileReplace(path, bytes, &o.error);
    // An empty error means success to whoever reads the outcome, so a failure that came without
    // text gets one here.
    if (!ok && o.error.empty()) o.error = "cannot write " + path;
    return o;
}
}  // namespace

BackgroundWriter::~BackgroundWriter() {
    {
        // Set under mu_, so the worker cannot miss it between testing its wait condition and
        // falling asleep.
        std::lock_guard<std::mutex> lk(mu_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();  // the worker empties the queue first
}

void BackgroundWriter::Submit(const std::string& path, std::vector<std::uint8_t> bytes) {
    Queue(Job{path, std::move(bytes), {}});
}

void BackgroundWriter::Submit(const std::string& path, Maker make) { Queue(Job{path, {}, std::move(make)}); }

void BackgroundWriter::Queue(Job job) {
    std::unique_lock<std::mutex> lk(mu_);
    if (!worker_.joinable() && !noThread_) {
        if (engine::kHasThreads) {
            try {
                worker_ = std::thread([this] { Work(); });
            } catch (const std::system_error&) {
                noThread_ = true;
            }
        } else {
            noThread_ = true;
        }
    }
    if (noThread_) {
        lk.unlock();
        Outcome o = WriteNow(job.path, job.bytes, job.make, durable_);
        lk.lock();
        Post(std::move(o));
        return;
    }
    // A job being written has already left the queue, so it is never replaced. With A1, B1
    // waiting, A2 gives A2, B1.
    for (Job& waiting : queue_)
        if (waiting.path == job.path) {
            waiting = std::move(job);  // the newer record takes the older one's turn
            return;
        }
    queue_.push_back(std::move(job));
    lk.unlock();
    wake_.notify_one();
}

std::vector<BackgroundWriter::Outcome> BackgroundWriter::TakeOutcomes() {
    std::lock_guard<std::mutex> lk(mu_);
    std::vector<Outcome> out;
    out.swap(done_);
    outcomes_.store(0, std::memory_order_release);
    return out;
}

void BackgroundWriter::Wait() {
    std::unique_lock<std::mutex> lk(mu_);
    // An empty queue is not enough: the last job is popped before its write starts.
    idle_.wait(lk, [this] { return queue_.empty() && !busy_; });
}

void BackgroundWriter::Post(Outcome o) {
    done_.push_back(std::move(o));
    outcomes_.store(done_.size(), std::memory_order_release);
}

void BackgroundWriter::Work() {
    std::unique_lock<std::mutex> lk(mu_);
    for (;;) {
        wake_.wait(lk, [this] { return stop_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stop, and nothing is left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lk.unlock();
        Outcome o = WriteNow(job.path, job.bytes, job.make, durable_);
        // Frees the bytes and whatever the maker captured before the lock is taken again.
        job = Job{};
        lk.lock();
        // Posted before busy_ is cleared, so a caller returning from Wait() finds this outcome.
        Post(std::move(o));
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace engine
