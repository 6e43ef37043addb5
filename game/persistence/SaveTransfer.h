// SaveTransfer: the save file as readable JSON and back (the `coinstack save
// export|import` tools). Export shows the file as stored (no migration);
// import checks that the JSON is a record the game can read before it writes
// anything, and then replaces the save atomically in the game's encoding.
#pragma once

#include <string>

#include "persistence/SaveCodec.h"

namespace save_transfer {

struct Result {
    int exitCode = 0;     // 0 done; 1 no (usable) save to export; 2 bad input or a failed write
    std::string output;   // for stdout (export: the JSON text)
    std::string message;  // for stderr
};

/// The save file of `dataDir` (empty: the default data folder) as indented JSON.
Result ExportSave(const std::string& dataDir);
/// The JSON text of a save as a tree, under the save reader's caps (depth,
/// size, entries, text length); a discarded value with the reason in `why`.
SaveJson ParseSaveJson(const std::string& jsonText, std::string& why);
/// Writes the JSON text as the save file of `dataDir`.
Result ImportSave(const std::string& jsonText, const std::string& dataDir);

}  // namespace save_transfer
