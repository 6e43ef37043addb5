// PlayerPrefs: the integer key-value preference store.
//
// The store lives in "PlayerPrefs.json" in the persistent data folder (a JSON
// object of key -> integer). It is loaded on first use; when the data folder
// changes (a new Runtime with another --data-dir) the store follows it. Every
// change is written through at once (temp file + rename, so the file is never
// torn); Save() also syncs it to the disk. A corrupt or foreign store file
// gives one log line and an empty store; the bad file is replaced on the next
// change.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

struct PlayerPrefs {
    /// The stored integer, or `def` when the key is absent.
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    /// Writes the store to disk durably (fsync).
    static void Save();

    /// The store file's text as key -> value (entries that are no int are
    /// counted in `dropped`); false, with the reason, for text that is no store.
    static bool Decode(std::string_view text, std::map<std::string, int>& values, int& dropped, std::string& why);
    /// The store file's text for `values`.
    static std::string Encode(const std::map<std::string, int>& values);
};

}  // namespace engine
