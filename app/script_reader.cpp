// The script of a run, read line by line (see script_reader.h).
#include "app/script_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/stop_signals.h"
#include "engine/script/script.h"

// Hands out lines from buffer_ and goes back to the descriptor only when no complete line is left
// there, so one chunk can serve several calls of Next. Until Open has succeeded fd_ is negative
// and Next returns false. The search position, the skipping and the end of input are kept between
// calls. Standard input is not closed here.
ScriptReader::~ScriptReader() {
    if (fd_ > STDIN_FILENO) close(fd_);
}

int ScriptReader::Open(const std::string& path) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        return -1;
    }
    // A named pipe blocks here until its writer comes; a stop signal ends the wait.
    do fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR && !stop_signals::Received());
    // A signal that came during a successful open is left to Next, which checks for it first.
    if (fd_ >= 0) return -1;
    if (stop_signals::Received()) return stop_signals::ExitStatus();
    std::fprintf(stderr, "coinstack: cannot open script %s: %s\n", path.c_str(), std::strerror(errno));
    return 2;
}

bool ScriptReader::Next(std::string& line) {
    const int wake = stop_signals::WakeFd();
    for (;;) {
        if (stop_signals::Received() || fd_ < 0) return false;
        // Only the bytes that came since the last look are searched.
        const size_t nl = buffer_.find('\n', scanned_);
        if (nl != std::string::npos) {
            // What follows this '\n' has not been searched yet.
            scanned_ = 0;
            if (skipping_) {  // the end of an overlong line already handed out
                skipping_ = false;
                buffer_.erase(0, nl + 1);
                continue;
            }
            line.assign(buffer_, 0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        scanned_ = buffer_.size();
        if (skipping_) {
            buffer_.clear();
            scanned_ = 0;
        } else if (buffer_.size() > engine::script::kMaxLineBytes) {
            line.assign(buffer_, 0, engine::script::kMaxLineBytes + 1);
            buffer_.clear();
            scanned_ = 0;
            skipping_ = true;
            return true;
        }
        // Checked after the search, so buffered lines come out first: "a\nb" gives "a", then "b",
        // then false.
        if (end_) {
            if (buffer_.empty()) return false;
            line = std::move(buffer_);
            buffer_.clear();
            return true;
        }
        pollfd p[2] = {{fd_, POLLIN, 0}, {wake, POLLIN, 0}};
        const int r = poll(p, wake >= 0 ? 2 : 1, -1);
        if (r < 0) {
            if (errno != EINTR) end_ = true;
            continue;
        }
        // Only the wake descriptor stirred: a read now could block, so the loop returns to the
        // signal check.
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        char chunk[65536];
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        // EINTR and EAGAIN just lead to another poll; end of file or another error sets end_.
        if (n > 0)
            buffer_.append(chunk, static_cast<size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            end_ = true;
    }
}
