/*
 * Turns the stored save into indented JSON text and turns such text back into a save file. Both
 * directions work out the file path the same way and report through a Result instead of letting
 * decoding errors escape. Export decodes the file and prints the tree without writing anything.
 * Import parses, checks the root, encodes, decodes the bytes again as a trial, and only then
 * touches the disk.
 */
#include "persistence/SaveTransfer.h"

#include <filesystem>
#include <functional>

#include "engine/core/json_limits.h"
#include "engine/storage/storage.h"
#include "persistence/GameData.h"
#include "persistence/RecordCodec.h"
#include "persistence/SaveCodec.h"
#include "persistence/SaveLoadController.h"

namespace save_transfer {

namespace {
std::string SaveFileIn(const std::string& dataDir) {
    // Trailing slashes are dropped so that "saves//" and "saves" name the same file; a lone "/" is
    // kept.
    std::string dir = dataDir.empty() ? engine::Storage::ResolveDataPath() : dataDir;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir + "/" + SaveLoadController::kFileName + ".corv";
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
        SaveJson graph = save_codec::DecodeTree(bytes);
        // The replace handler substitutes invalid UTF-8 in a stored string, where the default
        // handler would throw and fail the whole export.
        r.output = save_codec::ShortestFloats(graph).dump(2, ' ', false, SaveJson::error_handler_t::replace) + "\n";
    } catch (const std::exception& e) {
        r.exitCode = 1;
        r.message = "the save file " + path + " cannot be read: " + e.what();
    }
    return r;
}

SaveJson ParseSaveJson(const std::string& jsonText, std::string& why) {
    // The same caps as the save reader's, before anything walks the tree.
    engine::JsonLimits limits;
    limits.maxDepth = save_codec::kMaxDepth;
    limits.maxBytes = save_codec::kMaxFileBytes;
    limits.maxValues = save_codec::kMaxValues;
    limits.maxStringBytes = save_codec::kMaxTextBytes;
    return engine::ParseBoundedOrderedJson(jsonText, limits, why);
}

Result ImportSave(const std::string& jsonText, const std::string& dataDir) {
    Result r;
    // Failure is the starting state, so each early return below reports 2 without setting it; only
    // the end of the function sets 0.
    r.exitCode = 2;
    std::string why;
    SaveJson graph = ParseSaveJson(jsonText, why);
    // Tested before the root check, because a discarded value is not an object either and would
    // lose the parser's reason.
    if (graph.is_discarded()) {
        r.message = "malformed JSON: " + why;
        return r;
    }
    if (!graph.is_object()) {
        r.message = std::string("the JSON root is not a record (it is ") + (graph.is_array() ? "an " : "a ") +
                    graph.type_name() + ")";
        return r;
    }
    std::vector<std::uint8_t> bytes;
    save_codec::DecodeNotes notes;  // numbers the game will read as the nearest value their rule allows
    try {
        bytes = save_codec::EncodeTree(graph);         // refuses what the game's reader would
        // The decoded record is thrown away; this pass only proves the bytes readable and fills
        // the notes. The file receives the bytes as encoded from the JSON, so a number out of
        // range is stored as given and reported below.
        RecordCodec<GameData>::Decode(bytes, &notes);  // the game must be able to read what we write
    } catch (const std::exception& e) {
        r.message = std::string("not a save record: ") + e.what();
        return r;
    }
    const std::string path = SaveFileIn(dataDir);
    std::string err;
    // SaveFileIn puts a slash before the file name, so rfind finds one and the cut leaves just the
    // folder.
    if (!engine::Storage::MakePrivateFolders(path.substr(0, path.rfind('/')), &err)) {
        r.message = "cannot write the save file: " + err;
        return r;
    }
    if (!engine::Storage::WriteFileAtomic(path, bytes, &err)) {
        r.message = "cannot write the save file: " + err;
        return r;
    }
    r.exitCode = 0;
    r.message = "imported into " + path;
    for (const auto& m : notes.mended)
        r.message += "\nwarning: " + m.line + " (so will the game, keeping a copy as .bad)";
    if (notes.mendedMore > 0)
        r.message += "\nwarning: " + std::to_string(notes.mendedMore) + " more number(s) beyond their range";
    return r;
}

}  // namespace save_transfer
