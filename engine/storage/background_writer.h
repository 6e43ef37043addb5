// BackgroundWriter: whole files replaced durably (Storage::WriteFileAtomic:
// temp file, fsync, rename, folder fsync) on one worker thread, so that the
// thread that asks for a write does not wait for the disk.
//
// - One write at a time, in the order asked for: two writes never interleave.
// - The latest bytes win: a write of a path that is still waiting for its
//   turn is dropped when newer bytes for the same path come (it reports no
//   outcome); a write already under way finishes, then the newer one follows.
// - Each write that ran leaves an Outcome; the asking thread collects them
//   with TakeOutcomes() and does its own logging and counting.
// - Wait() returns once nothing is queued or being written; the destructor
//   waits too, so a write asked for before exit reaches the disk.
// - A write may hand over a maker in place of the bytes: it runs on the worker
//   just before the write (a save record snapshot encoded there, off the
//   asking thread); when it throws, its message is the outcome's error.
// Where the build has no threads (the web page without pthreads) or a thread
// cannot be started, Submit writes at once, in the caller.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class BackgroundWriter {
public:
    struct Outcome {
        std::string path;
        /// Empty when the file was written; else why not (the old file is untouched).
        std::string error;
        /// False when the maker failed (then nothing was written).
        bool made = true;
    };
    /// Makes the bytes of a write on the worker; may throw std::exception.
    using Maker = std::function<std::vector<std::uint8_t>()>;

    BackgroundWriter() = default;
    /// `durable` false: the files are replaced without the fsyncs (never torn, but a
    /// power loss may keep the old bytes): for files rewritten often that a crash of
    /// the program must not lose, such as a session's replay.
    explicit BackgroundWriter(bool durable) : durable_(durable) {}
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    /// Queues `bytes` to replace the file at `path` (see above).
    void Submit(const std::string& path, std::vector<std::uint8_t> bytes);
    /// The same with the bytes made by `make` on the worker.
    void Submit(const std::string& path, Maker make);
    /// True when TakeOutcomes() has something (one atomic load).
    bool HasOutcomes() const { return outcomes_.load(std::memory_order_acquire) > 0; }
    /// The outcomes of the writes finished since the last call, oldest first.
    std::vector<Outcome> TakeOutcomes();
    /// Blocks until every write asked for so far has finished.
    void Wait();

private:
    struct Job {
        std::string path;
        std::vector<std::uint8_t> bytes;
        Maker make;  // when set, makes `bytes` first
    };
    void Queue(Job job);
    void Work();
    /// Keeps an outcome for TakeOutcomes (mu_ held).
    void Post(Outcome o);

    std::mutex mu_;
    std::condition_variable wake_;  // a job came, or stop
    std::condition_variable idle_;  // the queue ran dry
    std::deque<Job> queue_;
    bool busy_ = false;  // the worker is writing a job it took off the queue
    bool stop_ = false;
    bool durable_ = true;
    std::vector<Outcome> done_;
    std::atomic<std::size_t> outcomes_{0};
    std::thread worker_;
    bool noThread_ = false;  // the thread could not be started: write in the caller
};

}  // namespace engine
