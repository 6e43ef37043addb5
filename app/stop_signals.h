// Stop signals of the headless runner: SIGINT and SIGTERM end a run the way
// `quit` does (the quit hooks run, so the game saves), whether the runner is
// stepping frames or waiting for the next script line.
//
// The handler only records the signal and wakes a self-pipe; the runner reads
// its script through ScriptLineReader, which waits on the script and on that
// pipe together, so a run blocked on a quiet pipe or terminal still stops.
#pragma once

#include <string>

namespace stop_signals {

/// Installs the handlers for SIGINT and SIGTERM (once per process).
void Install();
/// The signal that asked the run to stop, or 0.
int Received();
/// Exit code of a run stopped by signal `sig` (128 + sig, as a shell reports it).
inline int ExitCodeFor(int sig) { return 128 + sig; }

/// Reads script lines from a file descriptor, giving up when a stop signal arrives.
class ScriptLineReader {
public:
    explicit ScriptLineReader(int fd) : fd_(fd) {}
    /// The next line without its '\n' (the last one may lack it). False at the
    /// end of the input, on a read error, or once a stop signal has arrived.
    bool Next(std::string& line);

private:
    int fd_;
    std::string buffer_;
    bool end_ = false;
};

}  // namespace stop_signals
