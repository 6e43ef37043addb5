// Debug: the engine's plain-line log.
//
// Every line goes to stderr, to the file "coinstack.log" in the persistent
// data folder (appended; bounded, see kMaxFileBytes; never through a symbolic
// link in its place, which is refused with one warning, the log going on to
// stderr alone), and to an in-memory list that tests read through
// Lines(). Lines are stored exactly as given (no prefix), so a caller can
// compare them letter for letter; warnings and errors carry their level only
// on stderr and in the file.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct Debug {
    /// The log file's size cap: past it the file becomes "coinstack.log.1"
    /// (replacing the older generation) and a new one starts.
    static constexpr long long kMaxFileBytes = 1 << 20;

    static void Log(const std::string& line);
    static void LogWarning(const std::string& line);
    static void LogError(const std::string& line);
    /// The lines logged since start (or the last ClearLines), oldest first; the
    /// oldest half is dropped when 20000 have piled up.
    static const std::vector<std::string>& Lines();
    static void ClearLines();
    /// Number of logged lines equal to `line` (test helper).
    static int Count(const std::string& line);
    /// Number of logged lines that start with `prefix`.
    static int CountPrefix(const std::string& prefix);
    /// Off: nothing is printed on stderr (lines are still kept and filed).
    static void SetEcho(bool on);
};

}  // namespace engine
