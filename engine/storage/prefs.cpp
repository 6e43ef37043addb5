// PlayerPrefs: an integer store kept as a JSON object in the data folder.
#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"
#include "engine/storage/storage.h"

namespace engine {

namespace {
// Integer preferences live in one map in memory that mirrors a JSON file in the current data
// folder. Each public call on the store takes g_mu and runs Sync first, which reloads the map when
// the data folder has changed, and then reads or edits the map. Edits rewrite the whole file at
// once without the durable path; Save rewrites it durably. Encode and Decode turn the map into
// text and back without touching the shared state.
constexpr const char* kFileName = "PlayerPrefs.json";

std::recursive_mutex g_mu;
std::map<std::string, int> g_values;
std::string g_loadedFrom;  // data folder the values belong to; empty: not loaded

std::vector<std::uint8_t> Encode() {
    const std::string s = PlayerPrefs::Encode(g_values);
    return {s.begin(), s.end()};
}

void LoadFrom(const std::string& dir) {
    g_values.clear();
    // Recorded before the file is read, so a missing or unreadable file leaves an empty store and
    // is not tried again, with another warning, on every call.
    g_loadedFrom = dir;
    const std::string path = dir + "/" + kFileName;
    if (!Storage::Exists(path)) return;
    std::vector<std::uint8_t> bytes;
    std::string err;
    if (!Storage::ReadFile(path, bytes, &err)) {
        Debug::LogWarning("PlayerPrefs: " + err + "; starting with an empty store");
        return;
    }
    int skipped = 0;
    std::string why;
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!PlayerPrefs::Decode(text, g_values, skipped, why)) {
        Debug::LogWarning("PlayerPrefs: " + path + " is not a preference store (" + why +
                          "); starting with an empty store");
        return;
    }
    if (skipped)
        Debug::LogWarning("PlayerPrefs: " + std::to_string(skipped) + " entries of " + path +
                          " are not integers and were dropped");
}

// Makes sure the values in memory are the ones of the current data folder.
void Sync() {
    const std::string dir = Storage::DataPath();
    if (dir != g_loadedFrom) LoadFrom(dir);
}

void Write(bool durable) {
    // Uses the folder the values were loaded from, so callers run Sync first.
    const std::string path = g_loadedFrom + "/" + kFileName;
    std::string err;
    bool ok = durable ? Storage::WriteFileAtomic(path, Encode(), &err) : Storage::WriteFileReplace(path, Encode(), &err);
    if (!ok) Debug::LogWarning("PlayerPrefs: cannot save: " + err);
}
}  // namespace

bool PlayerPrefs::Decode(std::string_view text, std::map<std::string, int>& values, int& dropped, std::string& why) {
    // Cleared up front, so a false return leaves an empty map.
    values.clear();
    dropped = 0;
    // A store of a few integer counters: anything much larger is not one.
    JsonLimits limits;
    limits.maxBytes = 1u << 20;
    limits.maxDepth = 8;
    limits.maxValues = 10'000;
    limits.maxStringBytes = 4096;
    auto j = ParseBoundedJson(text, limits, why);
    if (j.is_discarded()) return false;
    if (!j.is_object()) {
        why = std::string("a ") + j.type_name() + ", not an object";
        return false;
    }
    for (auto& [k, v] : j.items()) {
        // Entries are judged one by one, so a bad one does not cost the rest: 7 is kept, while
        // 2.5, true and 3000000000 each add one to dropped.
        if (v.is_number_integer() && v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX)
            values[k] = v.get<int>();
        else
            ++dropped;
    }
    return true;
}

std::string PlayerPrefs::Encode(const std::map<std::string, int>& values) {
    nlohmann::json j = nlohmann::json::object();
    for (auto& [k, v] : values) j[k] = v;
    // With the replace handler, a key that is not valid UTF-8 gets replacement characters; the
    // default handler would throw.
    std::string s = j.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
    s.push_back('\n');
    return s;
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
    std::lock_guard<std::recursive_mutex> lk(g_mu);
    Sync();
    auto it = g_values.find(key);
    return it == g_values.end() ? def : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    std::lock_guard<std::recursive_mutex> lk(g_mu);
    Sync();
    auto it = g_values.find(key);
    // An unchanged value costs no disk write. A missing key is stored even when the value is 0, so
    // HasKey then turns true.
    if (it != g_values.end() && it->second == value) return;
    g_values[key] = value;
    Write(false);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lk(g_mu);
    Sync();
    return g_values.count(key) > 0;
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard<std::recursive_mutex> lk(g_mu);
    Sync();
    g_values.clear();
    Write(false);
}

void PlayerPrefs::Save() {
    std::lock_guard<std::recursive_mutex> lk(g_mu);
    Sync();
    // Writes even when nothing changed, since earlier edits reached the file only by the
    // non-durable path.
    Write(true);
}

}  // namespace engine
