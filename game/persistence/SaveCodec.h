// SaveCodec: the byte encoding of save files (CBOR through nlohmann-json).
//
// Decode reads exactly one value from the front of the bytes and ignores what
// follows (files written by an older, non-truncating writer still load). It
// first guards the library's recursive reader: nesting deeper than kMaxDepth
// is refused before it can exhaust the stack, declared container lengths are
// checked against the bytes actually present, and byte strings and tags (which
// no record of ours holds) are refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "persistence/BaseData.h"

namespace save_codec {

/// Deepest nesting a save record graph can need, with room to spare.
inline constexpr std::size_t kMaxDepth = 32;

std::vector<std::uint8_t> Encode(const SaveJson& graph);
/// Throws Corvane::SaveLoadManager::SerializationError with the reason.
SaveJson Decode(const std::vector<std::uint8_t>& bytes);

/// A copy of `graph` in which every float that is exactly a 32-bit float is
/// replaced by the shortest decimal that reads back as that float, so that
/// 0.95f prints as 0.95 rather than 0.949999988079071 (export).
SaveJson ShortestFloats(const SaveJson& graph);

}  // namespace save_codec
