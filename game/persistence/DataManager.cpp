#include "persistence/DataManager.h"

#include "engine/loop/time.h"
#include "engine/storage/storage.h"

namespace Corvane::SaveLoadManager {

std::string DataManager::PathOf(const std::string& fileName) {
    return std::string(engine::Application::persistentDataPath()) + "/" + fileName + ".corv";
}

void DataManager::SaveGraph(const SaveJson& graph, const std::string& fileName) {
    const std::string path = PathOf(fileName);
    std::string err;
    if (!engine::Storage::WriteFileAtomic(path, save_codec::Encode(graph), &err)) throw SaveWriteError(err);
}

SaveJson DataManager::LoadGraph(const std::string& fileName) {
    const std::string path = PathOf(fileName);
    if (!engine::Storage::Exists(path)) throw FileNotFoundError(path);
    std::vector<std::uint8_t> bytes;
    std::string err;
    if (!engine::Storage::ReadFile(path, bytes, &err)) throw SerializationError(err);
    return save_codec::Decode(bytes);
}

}  // namespace Corvane::SaveLoadManager
