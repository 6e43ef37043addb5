// Errors of the save store. Their what() is the text that follows
// "Game Data Loading Error = " in the log.
#pragma once

#include <stdexcept>
#include <string>

namespace Corvane::SaveLoadManager {

struct SaveLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
/// The save file does not exist.
struct FileNotFoundError : SaveLoadError {
    explicit FileNotFoundError(const std::string& path)
        : SaveLoadError("FileNotFoundError: Could not find file '" + path + "'.") {}
};
/// The bytes are not a readable record graph (truncated, corrupt, too deep, too long…).
struct SerializationError : SaveLoadError {
    explicit SerializationError(const std::string& what) : SaveLoadError("SerializationError: " + what) {}
};
/// The stored root (or a nested record) is of another type than asked for.
struct InvalidCastError : SaveLoadError {
    explicit InvalidCastError(const std::string& what) : SaveLoadError("InvalidCastError: " + what) {}
};
/// Writing the save file failed (the previous file is untouched).
struct SaveWriteError : SaveLoadError {
    explicit SaveWriteError(const std::string& what) : SaveLoadError("SaveWriteError: " + what) {}
};

}  // namespace Corvane::SaveLoadManager
