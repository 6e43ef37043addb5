// SaveRecovery: what the save controller does when a save file is not what it
// should be. Nothing here decides whether to load; it keeps what the player
// had and says what was lost.
//
//   KeepCopy ......... the last few copies of a damaged save: "GameData.corv.bad",
//                      ".bad.1", ".bad.2" (newest first, the oldest dropped)
//   ReplacedParts .... the stored members whose values did not survive a load
//                      (damaged names, members the migration refilled, records
//                      that had to be made fresh)
//   Describe ......... those members as one log-line list
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/SaveCodec.h"

class BaseData;

namespace save_recovery {

/// Copies kept of damaged saves: "<save>.bad" and "<save>.bad.1" … up to this many.
inline constexpr int kKeptCopies = 3;

/// "<save>.bad" for n = 0, "<save>.bad.<n>" after it.
std::string CopyPath(const std::string& save, int n);

/// Keeps the file at `save` as "<save>.bad", moving older copies one place down
/// (the oldest is dropped). move: the file itself goes (a fresh record is about
/// to take its name); otherwise its bytes are copied and it stays. False + *err
/// when the copy could not be made; older copies are kept then.
bool KeepCopy(const std::string& save, bool move, std::string* err);

/// The member paths ("GameData.MyGameData.CurrentMoney") of the stored graph
/// whose values the loaded record does not hold. `stored` is the file's graph
/// as a tree, `loaded` the record after loading and migration. Members the
/// file did not hold (new since it was written) and members it recorded as
/// its own but this build no longer has are not losses; the three name lists
/// of every record are bookkeeping and are not compared.
std::vector<std::string> ReplacedParts(const SaveJson& stored, const SaveJson& loaded);
/// The same for `loaded` as read from the file's bytes `file`, compared on the
/// encoded values: a record (or a member) that writes back exactly the file's
/// bytes lost nothing, so the load of a save this build wrote is told by the
/// bytes alone, and an older or edited file has only the members that differ
/// turned into trees (for the longest saves the two whole trees took far
/// longer than the load). Throws SerializationError when the bytes are no
/// record graph.
std::vector<std::string> ReplacedParts(const std::vector<std::uint8_t>& file, const BaseData& loaded);

/// "a, b and c" (the first few, then "and N more").
std::string Describe(const std::vector<std::string>& parts);

}  // namespace save_recovery
