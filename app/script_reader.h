// ScriptReader: the script of a run (--script FILE, "-" for standard input),
// line by line, the same for the headless runner and the window.
//
// A line longer than engine::script::kMaxLineBytes is not kept whole: its first
// kMaxLineBytes + 1 bytes come back as the line (which the runner refuses) and
// the rest up to its end is dropped as it arrives, so the reader's memory stays
// bounded and its time linear in the script's size.
//
// A stop signal (stop_signals.h) ends the reading: while waiting for a named
// pipe's writer, and while waiting for the next line of a quiet pipe or
// terminal.
#pragma once

#include <cstddef>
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
    std::size_t scanned_ = 0;  // bytes of buffer_ known to hold no '\n'
    bool skipping_ = false;    // dropping the rest of an overlong line
    bool end_ = false;
};
