// The framework's file layer (namespace Corvane::SaveLoadManager): one record
// graph per named file "<persistent data folder>/<fileName>.corv".
//
// Sections: RecordStore (what both facade interfaces declare) · DataManager
// (file work) · the facade interfaces · DataManagerFacade · the game's adapter.
//
// SaveData replaces the file atomically (temp file beside it, fsync, rename,
// fsync of the folder), so a crash or a full disk mid-save leaves the old
// record in place. LoadData reads one graph from the front of the file; bytes
// after it are not read (SaveLoadController keeps such a file as damaged).
#pragma once

#include <memory>
#include <string>

#include <cstdint>
#include <vector>

#include "persistence/RecordCodec.h"

/// Save(data, fileName) and Load<T>(fileName) over the two byte operations an
/// implementation provides; both IDataManagerFacade interfaces are this.
class RecordStore {
public:
    virtual ~RecordStore() = default;
    virtual void SaveBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName) = 0;
    virtual std::vector<std::uint8_t> LoadBytes(const std::string& fileName) = 0;

    template <class T>
    void Save(const T& data, const std::string& fileName) {
        SaveBytes(RecordCodec<T>::Encode(data), fileName);
    }
    /// As DataManager::LoadData.
    template <class T>
    std::shared_ptr<T> Load(const std::string& fileName) {
        return RecordCodec<T>::Decode(LoadBytes(fileName));
    }
};

namespace Corvane::SaveLoadManager {

class DataManager {
public:
    /// "<data folder>/<fileName>.corv".
    static std::string PathOf(const std::string& fileName);

    /// Replaces the file with `bytes`; throws SaveWriteError (the old file stays intact).
    void SaveBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName);
    /// The file's bytes; throws FileNotFoundError, or SerializationError when unreadable.
    std::vector<std::uint8_t> LoadBytes(const std::string& fileName);

    template <class T>
    void SaveData(const T& gameData, const std::string& fileName) {
        SaveBytes(RecordCodec<T>::Encode(gameData), fileName);
    }
    /// nullptr when the stored root is absent; throws as LoadBytes, a
    /// SerializationError for bytes that are no record graph, or an
    /// InvalidCastError when the root is of another type.
    template <class T>
    std::shared_ptr<T> LoadData(const std::string& fileName) {
        return RecordCodec<T>::Decode(LoadBytes(fileName));
    }
};

/// The framework's facade interface: Save(data, fileName), Load<T>(fileName).
class IDataManagerFacade : public RecordStore {};

class DataManagerFacade : public IDataManagerFacade {
public:
    Corvane::SaveLoadManager::DataManager DataManager;

    void SaveBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName) override {
        DataManager.SaveBytes(bytes, fileName);
    }
    std::vector<std::uint8_t> LoadBytes(const std::string& fileName) override { return DataManager.LoadBytes(fileName); }
};

}  // namespace Corvane::SaveLoadManager

/// The game's own facade interface, same two operations.
class IDataManagerFacade : public RecordStore {};

/// The game's access to the save store; forwards to its own facade.
class DataManagerFacadeAdapter : public IDataManagerFacade {
public:
    Corvane::SaveLoadManager::DataManagerFacade Facade;

    void SaveBytes(const std::vector<std::uint8_t>& bytes, const std::string& fileName) override {
        Facade.SaveBytes(bytes, fileName);
    }
    std::vector<std::uint8_t> LoadBytes(const std::string& fileName) override { return Facade.LoadBytes(fileName); }
};
