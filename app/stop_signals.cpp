// SIGINT / SIGTERM / SIGHUP of every front end (see stop_signals.h).
#include "app/stop_signals.h"

#include <fcntl.h>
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
    sigaction(SIGHUP, &sa, nullptr);  // the terminal that started the game closed
}

int Received() { return g_signal; }

int ExitStatus(int status) { return g_signal ? 128 + g_signal : status; }

int WakeFd() { return g_wakeRead; }

}  // namespace stop_signals
