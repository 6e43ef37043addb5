/*
 * Moves encoded saves between memory and disk and turns storage failures into exceptions. Saving
 * and loading both build the path with PathOf, so the same name finds the same file. The bytes are
 * not interpreted here; the templates that call these functions encode and decode them.
 */
#include "persistence/DataManager.h"

#include <filesystem>

#include "engine/loop/time.h"
#include "engine/storage/storage.h"

namespace Corvane::SaveLoadManager {

std::string DataManager::PathOf(const std::string& fileName) {
    return std::string(engine::Application::persistentDataPath()) + "/" + fileName + ".corv";
}

void DataManager::SaveBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName) {
    const std::string path = PathOf(fileName);
    std::string err;
    if (!engine::Storage::WriteFileAtomic(path, bytes, &err)) throw SaveWriteError(err);
}

std::vector<std::uint8_t> DataManager::LoadBytes(const std::string& fileName) {
    const std::string path = PathOf(fileName);
    if (!engine::Storage::Exists(path)) throw FileNotFoundError(path);
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // Checked before reading, so an oversized file is never loaded into memory. If the size cannot
    // be obtained, ReadFile decides.
    if (!ec && size > save_codec::kMaxFileBytes)
        throw SerializationError("the file is " + std::to_string(size) + " bytes, more than the " +
                                 std::to_string(save_codec::kMaxFileBytes) + " any save needs");
    std::vector<std::uint8_t> bytes;
    std::string err;
    if (!engine::Storage::ReadFile(path, bytes, &err)) throw SerializationError(err);
    return bytes;
}

}  // namespace Corvane::SaveLoadManager
