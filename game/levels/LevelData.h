// LevelData: a stored tile layout — the record the authoring tools write under
// "LevelScriptable/Level-N" and LevelGenerator reads back.
//
// On disk it is the resource file LevelScriptable/Level-N.json:
//   {"HorizontalTileCount": 3, "VerticalTileCount": 2,
//    "LevelCodeNames": "0,0,0/2,1,1/4,0,0/1,0,0/3,0,0/0,0,0"}
// (tiles per row, rows, the layout string: code names row by row, joined by "/").
//
// Reading checks the record: a missing member or one of the wrong type refuses
// it (a log line naming the record); tile counts outside 0..kMaxTileCount are
// cut into that range with a log line. Writing goes through the data folder's
// safe writes: a new record never replaces one, an override replaces the old
// one in a single rename.
#pragma once

#include <optional>
#include <string>
#include <vector>

/// Tiles per row and rows a layout may have at most.
inline constexpr int kMaxTileCount = 64;

struct LevelData {
    int HorizontalTileCount = 0;
    int VerticalTileCount = 0;
    std::string LevelCodeNames;

    /// The folder of the stored records, and the prefix of their names.
    static constexpr const char* kFolder = "LevelScriptable";
    static constexpr const char* kPrefix = "LevelScriptable/Level-";

    /// The record at resource path `path` ("LevelScriptable/Level-2"), checked;
    /// nullopt (and a log line naming it) when it is missing or malformed.
    static std::optional<LevelData> Load(const std::string& path);
    /// The record's JSON text.
    std::string ToText() const;

    /// Stores a new record "LevelScriptable/Level-<n>" with n one more than the
    /// records already there (or the next free number after it); never replaces
    /// a record. Returns the record's resource path, "" on failure (logged).
    std::string SaveNew() const;
    /// Replaces the record at `path` (temp file + rename). False on failure (logged).
    bool Override(const std::string& path) const;

    /// The layout string split at "/" (empty pieces kept; "" gives no entries).
    static std::vector<std::string> SplitLayout(const std::string& layout);
};
