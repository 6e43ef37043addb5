// Debug: the engine's plain-line log.
//
// Every line goes to the file "coinstack.log" in the persistent data folder
// (appended; bounded, see kMaxFileBytes) and to an in-memory list that tests
// read through Lines(). Warnings and errors also go to stderr, which is what a
// person at the terminal must see; plain lines reach stderr only when verbose
// (--verbose, COINSTACK_VERBOSE=1), or when the file cannot be used: a symbolic
// link in its place is never followed but refused with one warning, and the
// whole log goes on to stderr. Lines are stored exactly as given (no
// prefix), so a caller can compare them letter for letter; warnings and errors
// carry their level only on stderr and in the file.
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
    /// On: plain lines are printed on stderr too, not only warnings and errors.
    /// Off by default.
    static void SetVerbose(bool on);
};

}  // namespace engine
