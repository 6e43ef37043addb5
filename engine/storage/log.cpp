// Debug: plain-line log to the data folder's log file, memory and (warnings,
// errors, everything when verbose or when the file cannot be used) stderr.
#include <cstdio>
#include <mutex>

#include "engine/storage/storage.h"

namespace engine {

namespace {
constexpr std::size_t kMaxLines = 20000;
std::mutex g_logMu;
std::vector<std::string> g_lines;
bool g_echo = true;
bool g_verbose = false;
FILE* g_file = nullptr;
std::string g_filePath;

void Keep(std::string line) {
    // Keep memory bounded in a long session: the oldest half goes.
    if (g_lines.size() >= kMaxLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
    g_lines.push_back(std::move(line));
}

/// The log file, opened without following a link in its place; null (and one
/// warning, on stderr and in memory) when it cannot be used: the log then goes
/// on to stderr alone until the data folder changes.
FILE* OpenLogFile(const std::string& path) {
    std::string why;
    FILE* f = Storage::OpenAppendNoFollow(path, &why);
    if (!f) {
        const std::string warning = "the log file is not written: " + why + "; logging goes on to stderr only";
        Keep(warning);
        if (g_echo) std::fprintf(stderr, "warning: %s\n", warning.c_str());
    }
    return f;
}

void Emit(const char* level, const std::string& line) {
    // Resolved per line: the data folder follows the current Runtime.
    const std::string path = Storage::PathOf("coinstack.log");
    std::lock_guard<std::mutex> lk(g_logMu);
    Keep(line);
    if (path != g_filePath) {
        if (g_file) std::fclose(g_file);
        g_file = OpenLogFile(path);
        g_filePath = path;
    }
    // Without its file (a link in its place) the whole log goes to stderr.
    if (g_echo && (g_verbose || *level || !g_file)) std::fprintf(stderr, "%s%s\n", level, line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s%s\n", level, line.c_str());
        std::fflush(g_file);
        // Bounded like the events journal: one older generation, "coinstack.log.1".
        if (std::ftell(g_file) >= Debug::kMaxFileBytes) {
            std::fclose(g_file);
            Storage::RotateWhenOver(path, Debug::kMaxFileBytes);
            g_file = OpenLogFile(path);
        }
    }
}
}  // namespace

void Debug::Log(const std::string& line) { Emit("", line); }
void Debug::LogWarning(const std::string& line) { Emit("warning: ", line); }
void Debug::LogError(const std::string& line) { Emit("error: ", line); }

const std::vector<std::string>& Debug::Lines() { return g_lines; }

void Debug::ClearLines() {
    std::lock_guard<std::mutex> lk(g_logMu);
    g_lines.clear();
}

int Debug::Count(const std::string& line) {
    std::lock_guard<std::mutex> lk(g_logMu);
    int n = 0;
    for (auto& l : g_lines) n += (l == line);
    return n;
}

int Debug::CountPrefix(const std::string& prefix) {
    std::lock_guard<std::mutex> lk(g_logMu);
    int n = 0;
    for (auto& l : g_lines) n += (l.rfind(prefix, 0) == 0);
    return n;
}

void Debug::SetEcho(bool on) {
    std::lock_guard<std::mutex> lk(g_logMu);
    g_echo = on;
}

void Debug::SetVerbose(bool on) {
    std::lock_guard<std::mutex> lk(g_logMu);
    g_verbose = on;
}

}  // namespace engine
