// BaseData: field-table walks (names, migration, encoding, member access).
#include "persistence/BaseData.h"

#include <algorithm>

#include "persistence/FieldCodec.h"

using save_codec::MakeField;

namespace save_codec {
void Mismatch(const std::string& where, const char* expected, const SaveJson& got) {
    throw Corvane::SaveLoadManager::SerializationError("member " + where + " holds a " + got.type_name() +
                                                       ", expected " + expected);
}
}  // namespace save_codec

void BaseData::AppendBaseFields(std::vector<FieldInfo>& table) {
    table.push_back(MakeField("CurrentFieldNames", &BaseData::CurrentFieldNames));
    table.push_back(MakeField("PreviousFieldNames", &BaseData::PreviousFieldNames));
    table.push_back(MakeField("CurrentFieldTypes", &BaseData::CurrentFieldTypes));
}

const std::vector<std::string>& BaseData::GetFieldInfos() {
    std::vector<std::string> names, types;
    const auto& table = Fields();
    names.reserve(table.size());
    types.reserve(table.size());
    for (const FieldInfo& f : table) {
        names.push_back(f.name);
        types.push_back(f.type);
    }
    CurrentFieldNames = std::move(names);
    CurrentFieldTypes = std::move(types);
    return CurrentFieldNames;
}

void BaseData::CheckNewFields() {
    GetFieldInfos();
    std::shared_ptr<BaseData> fresh;  // built on the first new member only
    const auto& table = Fields();
    for (const FieldInfo& f : table) {
        // a. Nested records migrate first; a failure there ends only that pass.
        if (BaseData* nested = f.record(*this)) {
            try {
                nested->CheckNewFields();
            } catch (...) {
            }
        }
        // b. Whether a member is new is decided by name against the stored list,
        //    never by value; no recorded names means nothing is filled.
        if (!PreviousFieldNames.empty() &&
            std::find(PreviousFieldNames.begin(), PreviousFieldNames.end(), f.name) == PreviousFieldNames.end()) {
            if (!fresh) fresh = NewDefault();
            f.take(*this, *fresh);
        }
    }
    PreviousFieldNames = CurrentFieldNames;
}

const FieldInfo* BaseData::FindField(std::string_view name) const {
    for (const FieldInfo& f : Fields())
        if (f.name == name) return &f;
    return nullptr;
}

SaveJson BaseData::GetMember(std::string_view name) const {
    const FieldInfo* f = FindField(name);
    return f ? f->write(*this) : SaveJson(nullptr);
}

bool BaseData::SetMember(std::string_view name, const SaveJson& value) {
    const FieldInfo* f = FindField(name);
    if (!f) return false;
    f->read(*this, value, std::string(TypeName()) + "." + std::string(name));
    return true;
}

SaveJson BaseData::ToJson() const {
    SaveJson o = SaveJson::object();
    for (const FieldInfo& f : Fields()) o.emplace(f.name, f.write(*this));
    return o;
}

void BaseData::ReadMembers(const SaveJson& stored, const std::string& where) {
    if (!stored.is_object())
        throw Corvane::SaveLoadManager::InvalidCastError(where + " is a " + stored.type_name() + ", not a " + TypeName());
    bool anyKnown = false;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const FieldInfo* f = FindField(it.key());
        if (!f) continue;  // a member this build no longer has
        anyKnown = true;
        f->read(*this, it.value(), where + "." + it.key());
    }
    if (!anyKnown && !stored.empty())
        throw Corvane::SaveLoadManager::InvalidCastError(where + " is not a " + std::string(TypeName()) +
                                                         " record (none of its members are stored)");
}
