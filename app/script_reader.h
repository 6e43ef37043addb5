// ScriptReader: the script of a run (--script FILE, "-" for standard input),
// line by line, the same for the headless runner and the window.
//
// A stop signal (stop_signals.h) ends the reading: while waiting for a named
// pipe's writer, and while waiting for the next line of a quiet pipe or
// terminal.
#pragma once

#include <string>

class ScriptReader {
public:
    ScriptReader() = default;
    ~ScriptReader();
    ScriptReader(const ScriptReader&) = delete;
    ScriptReader& operator=(const ScriptReader&) = delete;

    /// Opens the script at `path` ("-": standard input). Returns -1 when it is
    /// open, else the exit status to end the run with: 2 when it cannot be
    /// opened (the reason on stderr), 128 + the signal when a stop signal came
    /// first.
    int Open(const std::string& path);
    /// The next line without its '\n' (the last one may lack it). False at the
    /// end of the input, on a read error, or once a stop signal has arrived.
    bool Next(std::string& line);

private:
    int fd_ = -1;
    std::string buffer_;
    bool end_ = false;
};
