// ProgressLine: one line on stderr that a long command rewrites as it goes
// ("simulate: 120 of 1000 games, 8.4 games/s, 1 min 45 s left"), shown only
// while stderr is a terminal; elsewhere (a log, a pipe, CI) it prints nothing.
#pragma once

#include <chrono>
#include <string>

class ProgressLine {
public:
    /// `what` names the command and the unit ("simulate", "games"); `total` the work.
    ProgressLine(std::string what, std::string unit, long total);
    /// Shown only when stderr is a terminal (or when `force` is true: tests).
    ProgressLine(std::string what, std::string unit, long total, bool force);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    /// `done` of the total are finished; redrawn at most 4 times a second and at the end.
    void Update(long done);
    /// Clears the line (also done by the destructor).
    void Finish();

    /// The text for `done` after `seconds` (no terminal codes).
    static std::string Text(const std::string& what, const std::string& unit, long done, long total, double seconds);

private:
    std::string what_, unit_;
    long total_;
    bool shown_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point start_, last_;
};
