// BaseData: base of the save records, with the member-name migration pass.
//
// A record type lists its public members in a field table (name, type name,
// encode, decode, take-over from another record, and the nested record when
// the member holds one), in declaration order, its own members first and the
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

#include <nlohmann/json.hpp>

/// The in-memory form of a stored record graph: maps keyed by member name,
/// members in declaration order.
using SaveJson = nlohmann::ordered_json;

struct ZeroInitTag {};
inline constexpr ZeroInitTag kZeroInit{};

class BaseData;

/// One public member of a record type.
struct FieldInfo {
    std::string name;
    std::string type;
    /// Encodes the member of `r`.
    std::function<SaveJson(const BaseData& r)> write;
    /// Decodes `in` into the member of `r`; throws SerializationError on a type mismatch.
    std::function<void(BaseData& r, const SaveJson& in, const std::string& where)> read;
    /// dst.member <- src.member (src gives up a record it held).
    std::function<void(BaseData& dst, BaseData& src)> take;
    /// The nested record held by the member, or nullptr (absent, or not a record member).
    std::function<BaseData*(BaseData& r)> record;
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

    /// The field table of the actual type.
    virtual const std::vector<FieldInfo>& Fields() const = 0;
    /// A record of the actual type built by its argument-less constructor.
    virtual std::shared_ptr<BaseData> NewDefault() const = 0;
    virtual const char* TypeName() const = 0;

    /// The member called `name`, or nullptr.
    const FieldInfo* FindField(std::string_view name) const;
    /// Member access by name (encoded form); GetMember of an unknown name is null.
    SaveJson GetMember(std::string_view name) const;
    /// False when the record has no such member; throws SerializationError on a type mismatch.
    bool SetMember(std::string_view name, const SaveJson& value);

    /// The record as a map keyed by member name (nested records included).
    SaveJson ToJson() const;
    /// Fills members from a stored map; members it lacks stay as they are,
    /// members this type does not have are ignored. Throws SerializationError
    /// on a malformed value and InvalidCastError when the map is plainly a
    /// record of another type (no member name of ours in a non-empty map).
    void ReadMembers(const SaveJson& stored, const std::string& where);

protected:
    BaseData() = default;
    BaseData(const BaseData&) = default;
    BaseData& operator=(const BaseData&) = default;
    /// The three inherited members, appended to every derived table.
    static void AppendBaseFields(std::vector<FieldInfo>& table);
};
