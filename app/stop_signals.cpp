// Stop signals and the script reader of the headless runner (see stop_signals.h).
#include "app/stop_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace stop_signals {

namespace {
volatile std::sig_atomic_t g_signal = 0;
int g_wakeRead = -1;
int g_wakeWrite = -1;

extern "C" void OnStopSignal(int sig) {
    const int saved = errno;
    g_signal = sig;
    if (g_wakeWrite >= 0) {
        const char c = 1;
        [[maybe_unused]] const ssize_t n = write(g_wakeWrite, &c, 1);  // full pipe: already woken
    }
    errno = saved;
}
}  // namespace

void Install() {
    if (g_wakeWrite >= 0) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        g_wakeRead = fds[0];
        g_wakeWrite = fds[1];
    }
    struct sigaction sa {};
    sa.sa_handler = OnStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = 0;  // no SA_RESTART: a blocking open() of the script returns EINTR
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int Received() { return g_signal; }

bool ScriptLineReader::Next(std::string& line) {
    for (;;) {
        if (g_signal) return false;
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line.assign(buffer_, 0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        if (end_) {
            if (buffer_.empty()) return false;
            line = std::move(buffer_);
            buffer_.clear();
            return true;
        }
        pollfd p[2] = {{fd_, POLLIN, 0}, {g_wakeRead, POLLIN, 0}};
        const int r = poll(p, g_wakeRead >= 0 ? 2 : 1, -1);
        if (r < 0) {
            if (errno != EINTR) end_ = true;
            continue;
        }
        if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) continue;
        char chunk[4096];
        const ssize_t n = read(fd_, chunk, sizeof chunk);
        if (n > 0)
            buffer_.append(chunk, static_cast<size_t>(n));
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            end_ = true;
    }
}

}  // namespace stop_signals
