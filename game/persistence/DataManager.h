// The framework's file layer (namespace Corvane::SaveLoadManager): one record
// graph per named file "<persistent data folder>/<fileName>.corv".
//
// Sections: DataManager (file work) · the facade interfaces · DataManagerFacade.
//
// SaveData replaces the file atomically (temp file beside it, fsync, rename,
// fsync of the folder), so a crash or a full disk mid-save leaves the old
// record in place. LoadData reads one graph from the front of the file and
// ignores any bytes after it.
#pragma once

#include <memory>
#include <string>

#include "persistence/RecordCodec.h"
#include "persistence/SaveCodec.h"

namespace Corvane::SaveLoadManager {

class DataManager {
public:
    /// "<data folder>/<fileName>.corv".
    static std::string PathOf(const std::string& fileName);

    /// Writes a stored graph; throws SaveWriteError (the old file stays intact).
    void SaveGraph(const SaveJson& graph, const std::string& fileName);
    /// Reads a stored graph; throws FileNotFoundError or SerializationError.
    SaveJson LoadGraph(const std::string& fileName);

    template <class T>
    void SaveData(const T& gameData, const std::string& fileName) {
        SaveGraph(RecordCodec<T>::Encode(gameData), fileName);
    }
    /// nullptr when the stored root is absent; throws as LoadGraph, or
    /// InvalidCastError when the root is of another type.
    template <class T>
    std::shared_ptr<T> LoadData(const std::string& fileName) {
        return RecordCodec<T>::Decode(LoadGraph(fileName));
    }
};

/// The framework's facade interface: Save(data, fileName), Load<T>(fileName).
class IDataManagerFacade {
public:
    virtual ~IDataManagerFacade() = default;
    virtual void SaveGraph(const SaveJson& graph, const std::string& fileName) = 0;
    virtual SaveJson LoadGraph(const std::string& fileName) = 0;

    template <class T>
    void Save(const T& data, const std::string& fileName) {
        SaveGraph(RecordCodec<T>::Encode(data), fileName);
    }
    template <class T>
    std::shared_ptr<T> Load(const std::string& fileName) {
        return RecordCodec<T>::Decode(LoadGraph(fileName));
    }
};

class DataManagerFacade : public IDataManagerFacade {
public:
    Corvane::SaveLoadManager::DataManager DataManager;

    void SaveGraph(const SaveJson& graph, const std::string& fileName) override {
        DataManager.SaveGraph(graph, fileName);
    }
    SaveJson LoadGraph(const std::string& fileName) override { return DataManager.LoadGraph(fileName); }
};

}  // namespace Corvane::SaveLoadManager

/// The game's own facade interface, same two operations.
class IDataManagerFacade {
public:
    virtual ~IDataManagerFacade() = default;
    virtual void SaveGraph(const SaveJson& graph, const std::string& fileName) = 0;
    virtual SaveJson LoadGraph(const std::string& fileName) = 0;

    template <class T>
    void Save(const T& data, const std::string& fileName) {
        SaveGraph(RecordCodec<T>::Encode(data), fileName);
    }
    template <class T>
    std::shared_ptr<T> Load(const std::string& fileName) {
        return RecordCodec<T>::Decode(LoadGraph(fileName));
    }
};

/// The game's access to the save store; forwards to its own facade.
class DataManagerFacadeAdapter : public IDataManagerFacade {
public:
    Corvane::SaveLoadManager::DataManagerFacade Facade;

    void SaveGraph(const SaveJson& graph, const std::string& fileName) override { Facade.SaveGraph(graph, fileName); }
    SaveJson LoadGraph(const std::string& fileName) override { return Facade.LoadGraph(fileName); }
};
