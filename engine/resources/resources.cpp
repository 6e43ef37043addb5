// Resources: root resolution, path checks, the document cache, counting.
#include "engine/resources/resources.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "engine/core/json_limits.h"
#include "engine/loop/runtime.h"
#include "engine/storage/log.h"

#ifndef COINSTACK_SOURCE_ASSETS
#define COINSTACK_SOURCE_ASSETS "assets"
#endif
// Where an installed game's data lies, seen from the folder of its binary
// (games/coinstack → share/coinstack).
#ifndef COINSTACK_INSTALLED_ASSETS
#define COINSTACK_INSTALLED_ASSETS "../share/coinstack"
#endif

namespace engine {

namespace fs = std::filesystem;

namespace {
std::mutex g_mu;
std::string g_defaultRoot;
std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> g_cache;  // by file path
std::vector<std::unique_ptr<nlohmann::json>> g_retired;  // after ClearCache, kept alive
std::unordered_map<std::string, int> g_counts;  // Count() by folder path, cleared with the documents

std::string StripSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

// The game data found from the running executable: "assets" beside it (the
// build links it there), else the installed layout's share/coinstack. Either
// way the game runs from any working folder.
std::string AssetsNextToExecutable() {
    static const std::string dir = [] {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        for (const fs::path& p : {exe.parent_path() / "assets", exe.parent_path() / COINSTACK_INSTALLED_ASSETS})
            if (fs::is_directory(p / "Levels", ec)) return p.lexically_normal().string();
        return std::string();
    }();
    return dir;
}

// Game data files are a few kilobytes: a resource far beyond that is damaged
// or hostile, and is refused before it is parsed.
constexpr std::uintmax_t kMaxResourceBytes = 4u << 20;

JsonLimits ResourceLimits() {
    JsonLimits l;
    l.maxBytes = kMaxResourceBytes;
    l.maxDepth = 32;
    l.maxValues = 200'000;
    l.maxStringBytes = 64u << 10;
    return l;
}

// A resource path may not leave the root: no absolute paths, no "..".
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    for (const auto& part : fs::path(path))
        if (part == "..") return false;
    return true;
}

// The real file, after every symbolic link, lies inside the real root: a link
// inside the resources folder that points out of it is refused like "..".
bool ResolvesInsideRoot(const std::string& file) {
    std::error_code ec;
    const fs::path root = fs::canonical(Resources::Root(), ec);
    if (ec) return false;
    const fs::path real = fs::canonical(file, ec);
    if (ec) return false;
    auto r = root.begin(), f = real.begin();
    for (; r != root.end(); ++r, ++f)
        if (f == real.end() || *f != *r) return false;
    return true;
}

std::string FileOf(const std::string& path) {
    std::string file = Resources::Root() + "/" + path;
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) file += ".json";
    return file;
}
}  // namespace

std::string Resources::Root() {
    if (Runtime* rt = Runtime::CurrentOrNull())
        if (!rt->options().assetsDir.empty()) return StripSlashes(rt->options().assetsDir);
    {
        std::lock_guard<std::mutex> lk(g_mu);
        if (!g_defaultRoot.empty()) return g_defaultRoot;
    }
    std::string next = AssetsNextToExecutable();
    if (!next.empty()) return next;
    return StripSlashes(COINSTACK_SOURCE_ASSETS);
}

void Resources::SetDefaultRoot(const std::string& dir) {
    std::lock_guard<std::mutex> lk(g_mu);
    g_defaultRoot = dir.empty() ? std::string() : StripSlashes(dir);
}

const nlohmann::json* Resources::Load(const std::string& path) {
    if (!SafeRelative(path)) {
        Debug::LogError("Resource '" + path + "' refused: a resource path must stay inside the resources folder");
        return nullptr;
    }
    const std::string file = FileOf(path);
    {
        std::lock_guard<std::mutex> lk(g_mu);
        auto it = g_cache.find(file);
        if (it != g_cache.end()) return it->second.get();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("Resource '" + path + "' not found (" + file + ")");
        return nullptr;
    }
    if (!ResolvesInsideRoot(file)) {
        Debug::LogError("Resource '" + path + "' refused: " + file + " leads out of the resources folder");
        return nullptr;
    }
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (!ec && size > kMaxResourceBytes) {
        Debug::LogError("Resource '" + path + "' refused: " + std::to_string(size) + " bytes, more than the " +
                        std::to_string(kMaxResourceBytes) + " a resource may hold (" + file + ")");
        return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    std::string why;
    auto doc = std::make_unique<nlohmann::json>(Parse(ss.str(), why));
    if (doc->is_discarded()) {
        Debug::LogError("Resource '" + path + "' is not valid JSON (" + file + "): " + why);
        return nullptr;
    }
    std::lock_guard<std::mutex> lk(g_mu);
    auto [it, inserted] = g_cache.emplace(file, std::move(doc));
    return it->second.get();
}

nlohmann::json Resources::Parse(std::string_view text, std::string& why) {
    return ParseBoundedJson(text, ResourceLimits(), why);
}

std::string Resources::FileFor(const std::string& path) { return SafeRelative(path) ? FileOf(path) : std::string(); }

bool Resources::Exists(const std::string& path) {
    if (!SafeRelative(path)) return false;
    std::error_code ec;
    const std::string file = FileOf(path);
    return fs::is_regular_file(file, ec) && ResolvesInsideRoot(file);
}

int Resources::Count(const std::string& folder) {
    if (!folder.empty() && !SafeRelative(folder)) return 0;
    // Cached like the documents (a coin asks for every value it takes): the
    // resources do not change while the game runs, and whoever writes one
    // calls ClearCache().
    const std::string dir = folder.empty() ? Root() : Root() + "/" + folder;
    {
        std::lock_guard<std::mutex> lk(g_mu);
        auto it = g_counts.find(dir);
        if (it != g_counts.end()) return it->second;
    }
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) return 0;
    int n = 0;
    for (const auto& e : it)
        if (e.path().extension() == ".json" && e.is_regular_file(ec)) ++n;
    std::lock_guard<std::mutex> lk(g_mu);
    g_counts[dir] = n;
    return n;
}

void Resources::ClearCache() {
    std::lock_guard<std::mutex> lk(g_mu);
    for (auto& [file, doc] : g_cache) g_retired.push_back(std::move(doc));
    g_cache.clear();
    g_counts.clear();
}

}  // namespace engine
