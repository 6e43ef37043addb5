#include "persistence/SaveTransfer.h"

#include <filesystem>
#include <functional>

#include "engine/storage/storage.h"
#include "persistence/GameData.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveLoadController.h"

namespace save_transfer {

namespace {
std::string SaveFileIn(const std::string& dataDir) {
    std::string dir = dataDir.empty() ? engine::Storage::ResolveDataPath() : dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + SaveLoadController::kFileName + ".corv";
}

// The game's reader refuses deeper graphs; refuse them here too, without
// recursing further than the limit.
bool WithinDepth(const SaveJson& j, std::size_t depth) {
    if (!j.is_structured()) return true;
    if (depth >= save_codec::kMaxDepth) return false;
    for (const auto& e : j)
        if (!WithinDepth(e, depth + 1)) return false;
    return true;
}
}  // namespace

Result ExportSave(const std::string& dataDir) {
    Result r;
    const std::string path = SaveFileIn(dataDir);
    if (!engine::Storage::Exists(path)) {
        r.exitCode = 1;
        r.message = "no save file: " + path + " does not exist";
        return r;
    }
    std::vector<std::uint8_t> bytes;
    std::string err;
    if (!engine::Storage::ReadFile(path, bytes, &err)) {
        r.exitCode = 1;
        r.message = "cannot read the save file: " + err;
        return r;
    }
    try {
        SaveJson graph = save_codec::Decode(bytes);
        r.output = save_codec::ShortestFloats(graph).dump(2, ' ', false, SaveJson::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        r.exitCode = 1;
        r.message = "the save file " + path + " cannot be read: " + e.what();
    }
    return r;
}

Result ImportSave(const std::string& jsonText, const std::string& dataDir) {
    Result r;
    r.exitCode = 2;
    SaveJson graph;
    try {
        graph = SaveJson::parse(jsonText);
    } catch (const std::exception& e) {
        r.message = std::string("malformed JSON: ") + e.what();
        return r;
    }
    if (!graph.is_object()) {
        r.message = std::string("the JSON root is a ") + graph.type_name() + ", not a record";
        return r;
    }
    if (!WithinDepth(graph, 1)) {
        r.message = "the JSON nests deeper than " + std::to_string(save_codec::kMaxDepth) +
                    " levels, which no save record needs";
        return r;
    }
    try {
        RecordCodec<GameData>::Decode(graph);  // the game must be able to read what we write
    } catch (const std::exception& e) {
        r.message = std::string("not a save record: ") + e.what();
        return r;
    }
    const std::string path = SaveFileIn(dataDir);
    std::string dir = path.substr(0, path.rfind('/'));
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::string err;
    if (!engine::Storage::WriteFileAtomic(path, save_codec::Encode(graph), &err)) {
        r.message = "cannot write the save file: " + err;
        return r;
    }
    r.exitCode = 0;
    r.message = "imported into " + path;
    return r;
}

}  // namespace save_transfer
