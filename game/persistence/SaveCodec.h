// SaveCodec: the byte encoding of save files (CBOR, RFC 8949), written and
// read straight from and into the records, plus a generic reader into a
// JSON tree for the save tools.
//
// The reader is the guard against hostile or damaged files: it never nests
// deeper than kMaxDepth (the library's own recursive reader has no limit, so a
// few kilobytes of nested arrays could exhaust the stack), checks every
// declared length against the bytes actually left and against the caps below,
// and refuses byte strings and tags, which no record of ours holds. It reads
// exactly one value from the front; what follows it is the caller's to judge
// (left()). A number beyond its member's rule is mended, not refused
// (ReadRuled, RecordRules.h). Every failure is a
// Corvane::SaveLoadManager::SerializationError naming the byte offset or the
// member path.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "persistence/RecordRules.h"

/// The tree form of a stored record graph (tools, tests, member access by name):
/// maps keyed by member name, members in declaration order.
using SaveJson = nlohmann::ordered_json;

namespace save_codec {

/// Deepest nesting a save record graph can need, with room to spare.
inline constexpr std::size_t kMaxDepth = 32;

// Caps that no honest save reaches, so that a small hostile file cannot grow
// into a large record (one byte of an empty map becomes a whole target set in
// memory and ~170 bytes when saved again). The longest list a real save holds
// is the target sets, one per stage played (about 170 bytes each when
// written): 10,000 stages are many hundreds of hours of play. The game stops
// adding sets to the saved list at that cap (TargetManager).
/// Most entries of one list or map.
inline constexpr std::size_t kMaxEntries = 10'000;
/// Most list and map entries in one file (10,000 target sets take ~190,000).
inline constexpr std::size_t kMaxValues = 500'000;
/// Longest text, in bytes (member names; the remote level order is capped far lower).
inline constexpr std::size_t kMaxTextBytes = 1u << 20;
/// Largest save file read, in bytes (10,000 target sets are ~1.7 MB).
inline constexpr std::size_t kMaxFileBytes = 16u << 20;
/// Integers and floats of a record lie within +-kMaxMagnitude (RecordRules.h).
inline constexpr std::int64_t kMaxMagnitude = static_cast<std::int64_t>(record_rules::kMaxMagnitude);

/// Where a value sits in the record graph ("GameData.MyGameData.GridData[3]"),
/// built into text only when an error is reported.
struct Path {
    const Path* parent = nullptr;
    std::string_view name;
    long index = -1;  // >= 0: an element of the parent list
    std::string Text() const;
    Path Member(std::string_view n) const { return Path{this, n, -1}; }
    Path Element(std::size_t i) const { return Path{this, {}, static_cast<long>(i)}; }
};

class Writer {
public:
    std::vector<std::uint8_t> bytes;

    void MapHeader(std::size_t entries) { Head(5, entries); }
    void ArrayHeader(std::size_t elements) { Head(4, elements); }
    void Int(std::int64_t v);
    /// A 32-bit float (what every float member is).
    void Float(float v);
    void Double(double v);
    void Bool(bool v) { bytes.push_back(v ? 0xF5 : 0xF4); }
    void Null() { bytes.push_back(0xF6); }
    void String(std::string_view s);

private:
    void Head(std::uint8_t major, std::uint64_t n);
};

class Reader {
public:
    enum class Kind { Integer, Float, Bool, Null, Text, Array, Map };
    static constexpr std::size_t kIndefinite = static_cast<std::size_t>(-1);

    Reader(const std::uint8_t* data, std::size_t size) : p_(data), begin_(data), end_(data + size) {}
    explicit Reader(const std::vector<std::uint8_t>& b) : Reader(b.data(), b.size()) {}

    /// What the next value is (throws on bytes that start no value we accept).
    Kind Peek();
    static const char* KindName(Kind k);

    void ReadNull();
    bool ReadBool(const Path& at);
    double ReadNumber(const Path& at);
    /// A number under its member's rule: one beyond the range reads as the
    /// nearest end of it, a NaN as the rule's fresh value, and either is noted in
    /// `mended`. integral: the member is an int (a stored fraction fails).
    double ReadRuled(const Path& at, const record_rules::Rule& rule, bool integral);
    /// Text (a definite or indefinite string); the view is valid only until
    /// the next read: copy it before reading on (an indefinite text reuses
    /// the reader's buffer).
    std::string_view ReadText(const Path& at);

    /// Opens a map or a list: the number of entries, or kIndefinite (then
    /// call AtEnd() before each entry). Every Begin needs one End.
    std::size_t BeginMap(const Path& at);
    std::size_t BeginArray(const Path& at);
    /// For an indefinite container: true (and consumed) when the break byte comes.
    bool AtEnd();
    void End();

    /// Reads past one value of any kind (guarded like everything else).
    void Skip(const Path& at);
    /// The whole next value as a tree.
    SaveJson ReadTree(const Path& at);

    std::size_t offset() const { return static_cast<std::size_t>(p_ - begin_); }
    /// Bytes after the read position (after a whole record: what follows it).
    std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

    /// One entry per number that ReadRuled mended, the first kMaxNotedMends of them;
    /// `mendedMore` counts the rest (a hostile file may hold thousands).
    struct Mend {
        std::string path;  // "GameData.MyGameData.CurrentMoney"
        std::string line;  // "member … holds …; read as …"
    };
    static constexpr std::size_t kMaxNotedMends = 16;
    std::vector<Mend> mended;
    std::size_t mendedMore = 0;
    [[noreturn]] void Fail(const std::string& what) const;
    [[noreturn]] void Mismatch(const Path& at, const char* expected);

private:
    std::uint8_t Byte();
    std::uint64_t Argument(std::uint8_t info);
    std::size_t Open(std::uint8_t major, const Path& at, const char* expected);
    /// Adds entries to the file's total; fails past kMaxValues.
    void Count(std::uint64_t entries);

    const std::uint8_t* p_;
    const std::uint8_t* begin_;
    const std::uint8_t* end_;
    /// Entries seen so far of each open indefinite container (definite ones: 0).
    std::vector<std::size_t> open_;
    std::size_t values_ = 0;  // entries of every container read so far
    std::string scratch_;
};

/// What a record's reader saw besides the record (RecordCodec::Decode).
struct DecodeNotes {
    /// Reader::mended: the numbers read as the nearest value their rule allows.
    std::vector<Reader::Mend> mended;
    /// Reader::mendedMore: mended numbers beyond the ones noted.
    std::size_t mendedMore = 0;
    /// Bytes after the record (no writer of ours leaves any).
    std::size_t trailingBytes = 0;
};

/// A tree as CBOR (the tools' import; floats that are exact 32-bit floats are
/// written as such, like the records write them).
std::vector<std::uint8_t> EncodeTree(const SaveJson& tree);
/// The first value of `bytes` as a tree (export), through the guarded reader.
SaveJson DecodeTree(const std::vector<std::uint8_t>& bytes);

/// A copy of `tree` in which every float that is exactly a 32-bit float is
/// replaced by the shortest decimal that reads back as that float, so that
/// 0.95f prints as 0.95 rather than 0.949999988079071 (export).
SaveJson ShortestFloats(const SaveJson& tree);

}  // namespace save_codec
