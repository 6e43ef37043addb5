// Debug: plain-line log to the data folder's log file, memory and (warnings,
// errors, everything when verbose) stderr.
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

void Emit(const char* level, const std::string& line) {
    // Resolved per line: the data folder follows the current Runtime.
    const std::string path = Storage::PathOf("coinstack.log");
    std::lock_guard<std::mutex> lk(g_logMu);
    // Keep memory bounded in a long session: the oldest half goes.
    if (g_lines.size() >= kMaxLines) g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
    g_lines.push_back(line);
    if (g_echo && (g_verbose || *level)) std::fprintf(stderr, "%s%s\n", level, line.c_str());
    if (path != g_filePath) {
        if (g_file) std::fclose(g_file);
        g_file = std::fopen(path.c_str(), "a");
        g_filePath = path;
    }
    if (g_file) {
        std::fprintf(g_file, "%s%s\n", level, line.c_str());
        std::fflush(g_file);
        // Bounded like the events journal: one older generation, "coinstack.log.1".
        if (std::ftell(g_file) >= Debug::kMaxFileBytes) {
            std::fclose(g_file);
            Storage::RotateWhenOver(path, Debug::kMaxFileBytes);
            g_file = std::fopen(path.c_str(), "a");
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
