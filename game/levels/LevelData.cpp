// LevelData: reading and writing the stored tile layouts (see LevelData.h).
#include "levels/LevelData.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/text.h"
#include "engine/resources/resources.h"
#include "engine/storage/log.h"
#include "engine/storage/storage.h"

namespace {

/// A count member, cut into 0..kMaxTileCount; false when it is not a whole number.
bool ReadCount(const nlohmann::json& doc, const char* key, const std::string& path, int& out) {
    const auto it = doc.find(key);
    // A value such as 3.0 or "3" is refused here, before get, so only JSON integers reach the
    // range check.
    if (it == doc.end() || !it->is_number_integer()) return false;
    // Read wider than int so that the range is checked before narrowing: 3000000000 is cut to 64
    // and -2 to 0, instead of turning into some other int.
    const long long v = it->get<long long>();
    if (v < 0 || v > kMaxTileCount) {
        engine::Debug::LogWarning("LevelData: " + std::string(key) + " " + std::to_string(v) + " of the record \"" +
                                  path + "\" lies outside 0.." + std::to_string(kMaxTileCount) + "; it is cut");
        out = v < 0 ? 0 : kMaxTileCount;
    } else {
        out = static_cast<int>(v);
    }
    return true;
}

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

}  // namespace

std::optional<LevelData> LevelData::Load(const std::string& path) {
    const nlohmann::json* doc = engine::Resources::Load(path);  // logs a missing or broken file
    if (!doc) {
        engine::Debug::LogError("LevelData: no layout record \"" + path + "\"");
        return std::nullopt;
    }
    LevelData d;
    // The order of the tests matters: is_object comes before the member lookups, and contains
    // before the const operator[], which must not be used with an absent key. The first failure
    // stops the chain, and the partly filled d is then discarded.
    const bool ok = doc->is_object() && ReadCount(*doc, "HorizontalTileCount", path, d.HorizontalTileCount) &&
                    ReadCount(*doc, "VerticalTileCount", path, d.VerticalTileCount) &&
                    doc->contains("LevelCodeNames") && (*doc)["LevelCodeNames"].is_string();
    if (!ok) {
        engine::Debug::LogError("LevelData: the layout record \"" + path +
                                "\" needs HorizontalTileCount and VerticalTileCount (whole numbers) and "
                                "LevelCodeNames (text); it is not used");
        return std::nullopt;
    }
    d.LevelCodeNames = (*doc)["LevelCodeNames"].get<std::string>();
    return d;
}

std::string LevelData::ToText() const {
    // ordered_json writes the members in the order they are added here; the plain json type would
    // sort them by name.
    nlohmann::ordered_json j;
    j["HorizontalTileCount"] = HorizontalTileCount;
    j["VerticalTileCount"] = VerticalTileCount;
    j["LevelCodeNames"] = LevelCodeNames;
    return j.dump(1) + "\n";
}

std::string LevelData::SaveNew() const {
    const std::string folder = engine::Resources::Root() + "/" + kFolder;
    std::error_code ec;
    // The error_code form reports a failure through ec instead of throwing. SaveNew goes on either
    // way and takes its result from the write below.
    std::filesystem::create_directories(folder, ec);
    // The name the count gives may be taken when numbers have gaps: then the
    // next free one is used, so no stored record is ever replaced.
    const int first = engine::Resources::Count(kFolder) + 1;
    // With records 1, 2 and 4 stored the count is 3, so first is 4; that name is taken and the
    // layout goes to 5. The bound ends the search after 10000 names.
    for (int n = first; n < first + 10000; ++n) {
        const std::string path = kPrefix + std::to_string(n);
        std::string err;
        bool existed = false;
        // The write itself tells whether the name is taken, through existed, so there is no
        // separate check that could be outdated by the time the file is written.
        if (engine::Storage::WriteFileNew(engine::Resources::FileFor(path), Bytes(ToText()), &err, &existed)) {
            if (n != first)
                engine::Debug::LogWarning("LevelData: " + std::string(kPrefix) + std::to_string(first) +
                                          " exists already; the layout is stored as " + path);
            // Drops cached resources so that later loads and counts take the new record into
            // account.
            engine::Resources::ClearCache();
            return path;
        }
        // Only a taken name is worth another number. Any other failure ends the search at once,
        // with the storage error in the log.
        if (!existed) {
            engine::Debug::LogError("LevelData: the layout record \"" + path + "\" cannot be stored: " + err);
            return "";
        }
    }
    engine::Debug::LogError("LevelData: no free record name after " + std::string(kPrefix) + std::to_string(first));
    return "";
}

bool LevelData::Override(const std::string& path) const {
    const std::string file = engine::Resources::FileFor(path);
    // Preset for the case of an empty file name: the || below then skips the write, so nothing
    // else would fill in the reason.
    std::string err = "the path leaves the resources folder";
    if (file.empty() || !engine::Storage::WriteFileAtomic(file, Bytes(ToText()), &err)) {
        engine::Debug::LogError("LevelData: the layout record \"" + path + "\" cannot be replaced: " + err);
        return false;
    }
    engine::Resources::ClearCache();
    return true;
}

std::vector<std::string> LevelData::SplitLayout(const std::string& layout) {
    if (layout.empty()) return {};
    return engine::SplitAt(layout, '/');
}
