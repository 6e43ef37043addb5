// BaseData: base of the save records, with the member-name migration pass.
//
// A record type lists its public members in a field table (name, type name,
// write, read, take-over from another record, and the nested record when the
// member holds one), in declaration order, its own members first and the
// three inherited ones last. That table stands in for run-time reflection:
// GetFieldInfos, CheckNewFields, the save encoding and member access by name
// all walk it.
//
// Construction: the argument-less constructor gives a record's fresh
// defaults (the migration copies new members from it); the ZeroInit
// constructor gives all zero/false/absent and is what the reader fills, so a
// member the file lacks reads as zero.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/RecordRules.h"
#include "persistence/SaveCodec.h"

struct ZeroInitTag {};
inline constexpr ZeroInitTag kZeroInit{};

class BaseData;

/// One public member of a record type.
struct FieldInfo {
    std::string name;
    std::string type;
    /// The member's rule (RecordRules.h) for a number or a list of numbers; nullptr otherwise.
    const record_rules::Rule* rule = nullptr;
    /// Writes the member's value.
    std::function<void(const BaseData& rec, save_codec::Writer& w)> write;
    /// Reads a value into the member; throws SerializationError on a malformed value.
    std::function<void(BaseData& rec, save_codec::Reader& r, const save_codec::Path& at)> read;
    /// dst.member <- src.member (src gives up a record it held).
    std::function<void(BaseData& dst, BaseData& src)> take;
    /// The nested record held by the member, or nullptr (absent, or not a record member).
    std::function<BaseData*(BaseData& rec)> record;
};

class BaseData {
public:
    /// Names of the record's public members, as computed by the last GetFieldInfos.
    std::vector<std::string> CurrentFieldNames;
    /// The member names recorded by the last migration pass (stored in the file).
    std::vector<std::string> PreviousFieldNames;
    /// Type names parallel to CurrentFieldNames.
    std::vector<std::string> CurrentFieldTypes;

    virtual ~BaseData() = default;

    /// Rebuilds CurrentFieldNames/CurrentFieldTypes from the field table; returns the names.
    const std::vector<std::string>& GetFieldInfos();
    /// The migration pass: members missing from PreviousFieldNames take the
    /// value of a freshly constructed record of this type; nested records are
    /// migrated first; then PreviousFieldNames <- CurrentFieldNames.
    void CheckNewFields();

    /// True for the three inherited name lists (kept by the pass itself).
    static bool IsBookkeeping(std::string_view name);

    /// The field table of the actual type.
    virtual const std::vector<FieldInfo>& Fields() const = 0;
    /// A record of the actual type built by its argument-less constructor.
    virtual std::shared_ptr<BaseData> NewDefault() const = 0;
    virtual const char* TypeName() const = 0;

    /// The member called `name`, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;
    /// Member access by name, in tree form; null for an unknown name.
    SaveJson GetMember(std::string_view name) const;
    /// False when the record has no such member; throws SerializationError on a type mismatch.
    bool SetMember(std::string_view name, const SaveJson& value);

    /// Writes the record as a map keyed by member name (nested records included).
    void WriteTo(save_codec::Writer& w) const;
    /// Fills members from a stored map; members it lacks stay as they are,
    /// members this type does not have are skipped. Throws SerializationError
    /// on a malformed value and InvalidCastError when the map is plainly a
    /// record of another type (none of our member names in a non-empty map).
    void ReadFrom(save_codec::Reader& r, const save_codec::Path& at);

    /// The record in tree form (tools and tests).
    SaveJson ToJson() const;

protected:
    BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData& operator=(const BaseData&) = default;
    /// The three inherited members, appended to every derived table.
    static void AppendBaseFields(std::vector<FieldInfo>& table);
};
