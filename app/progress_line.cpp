// ProgressLine: the text and the terminal redraws (see progress_line.h).
#include "app/progress_line.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>

namespace {
// Rounds up to whole seconds before choosing the units, so 59.2 becomes "1 min 0 s" and not "60
// s". From an hour on the seconds are dropped: 3725 gives "1 h 2 min".
std::string Duration(double s) {
    char buf[48];
    const long t = static_cast<long>(std::ceil(s));
    if (t >= 3600) std::snprintf(buf, sizeof buf, "%ld h %ld min", t / 3600, (t % 3600) / 60);
    else if (t >= 60) std::snprintf(buf, sizeof buf, "%ld min %ld s", t / 60, t % 60);
    else std::snprintf(buf, sizeof buf, "%ld s", t);
    return buf;
}
}  // namespace

ProgressLine::ProgressLine(std::string what, std::string unit, long total)
    : ProgressLine(std::move(what), std::move(unit), total, isatty(STDERR_FILENO) == 1) {}

// last_ can copy start_ because start_ is declared before it in the class.
ProgressLine::ProgressLine(std::string what, std::string unit, long total, bool force)
    : what_(std::move(what)), unit_(std::move(unit)), total_(total), shown_(force),
      start_(std::chrono::steady_clock::now()), last_(start_) {}

ProgressLine::~ProgressLine() { Finish(); }

std::string ProgressLine::Text(const std::string& what, const std::string& unit, long done, long total,
                               double seconds) {
    char buf[160];
    const double rate = seconds > 0 ? done / seconds : 0;
    const int n = std::snprintf(buf, sizeof buf, "%s: %ld of %ld %s", what.c_str(), done, total, unit.c_str());
    std::string text(buf, static_cast<size_t>(n > 0 ? n : 0));
    // Without finished work or elapsed time the rate is 0 and the time left would divide by it, so
    // only the count is shown.
    if (done > 0 && seconds > 0) {
        // 120 of 1000 at 8.4 a second leaves 880 / 8.4 = 104.8, shown as "1 min 45 s left".
        std::snprintf(buf, sizeof buf, ", %.1f %s/s, %s left", rate, unit.c_str(),
                      Duration(static_cast<double>(total - done) / rate).c_str());
        text += buf;
    }
    return text;
}

void ProgressLine::Update(long done) {
    if (!shown_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first draw and the one that reaches the total skip the 250 ms limit.
    if (drawn_ && done < total_ && now - last_ < std::chrono::milliseconds(250)) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // \r back to the line's start, \033[K clears what a longer text left.
    std::fprintf(stderr, "\r%s\033[K", Text(what_, unit_, done, total_, seconds).c_str());
    std::fflush(stderr);
    drawn_ = true;
}

void ProgressLine::Finish() {
    if (!drawn_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    // Makes a second call, such as the destructor's, print nothing.
    drawn_ = false;
}
