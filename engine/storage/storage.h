// Storage: the persistent data folder and whole-file reads and writes.
//
// Data folder, first of: the current Runtime's options().dataDir (--data-dir),
// $XDG_DATA_HOME/coinstack, $HOME/.local/share/coinstack, ./coinstack-data. DataPath() creates it when missing.
//
// WriteFileAtomic never leaves a torn file: it writes a temp file beside the
// target, flushes and fsyncs it, renames it over the target and fsyncs the
// folder. After a crash the target holds either the old bytes or the new ones;
// a temp file of a killed process stays behind until RemoveStaleTemps clears it.
// The writes are safe from any thread; BackgroundWriter (background_writer.h)
// runs them on a worker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <cstdio>

#include "engine/storage/log.h"
#include "engine/storage/prefs.h"

namespace engine {

struct Storage {
    /// The persistent data folder (no trailing slash); created when missing, as
    /// MakePrivateFolders does.
    static std::string DataPath();
    /// The data folder as DataPath() would give it, without creating it.
    static std::string ResolveDataPath();
    /// Path of `fileName` inside the data folder.
    static std::string PathOf(const std::string& fileName);
    /// Creates `dir` and its missing parents with mode 0700, whatever the umask
    /// (the data folder holds the player's save and log: no one else may read
    /// or replace them). Folders that exist already are left as they are.
    /// False + *err when a folder cannot be made.
    static bool MakePrivateFolders(const std::string& dir, std::string* err = nullptr);

    /// Opens `path` for appending (created 0600 when absent) without following a
    /// symbolic link in its place: a link, or anything but a regular file, is
    /// refused (null + *err naming why), so a link planted in the data folder
    /// cannot make the game write into another file.
    static std::FILE* OpenAppendNoFollow(const std::string& path, std::string* err = nullptr);

    /// Replaces `path` with `bytes` atomically and durably. False + *err on failure
    /// (the old file, if any, is untouched).
    static bool WriteFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                std::string* err = nullptr);
    /// Same, without the fsyncs: still never torn, but a power loss may keep the old bytes.
    static bool WriteFileReplace(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                 std::string* err = nullptr);
    /// Writes `bytes` as a new file at `path`, never replacing one: a temp file is
    /// written and synced, then linked to `path`, which fails (EEXIST in *err)
    /// when the name is taken. False + *err on failure; nothing is left behind.
    static bool WriteFileNew(const std::string& path, const std::vector<std::uint8_t>& bytes,
                             std::string* err = nullptr, bool* existed = nullptr);
    /// Reads the whole file. False + *err when it cannot be opened or read.
    static bool ReadFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* err = nullptr);
    static bool Exists(const std::string& path);
    /// Renames (replacing `to`). False + *err on failure.
    static bool Rename(const std::string& from, const std::string& to, std::string* err = nullptr);
    /// Size in bytes; -1 when the file does not exist or cannot be read.
    static long long FileSize(const std::string& path);

    /// Removes the temp files a write of `path` left behind ("<path>.tmp.<pid>.<n>")
    /// whose process has ended, or that are this process's and no write of it
    /// (on any thread) is using. Never touches `path` itself or a running
    /// process's temp file. Returns the names removed.
    static std::vector<std::string> RemoveStaleTemps(const std::string& path);
    /// When `path` has grown to `cap` bytes or more, renames it to "<path>.1"
    /// (replacing the older generation) so that the next append starts a new
    /// file. True when it rotated.
    static bool RotateWhenOver(const std::string& path, long long cap);
    /// True when an error text of a failed write says that the disk (or the
    /// user's quota) is full.
    static bool IsDiskFull(const std::string& err);
};

}  // namespace engine
