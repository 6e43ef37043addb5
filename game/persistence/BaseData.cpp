// BaseData: field-table walks (names, migration, encoding, member access).
#include "persistence/BaseData.h"

#include <algorithm>

#include "persistence/FieldCodec.h"
#include "persistence/SaveErrors.h"

using save_codec::MakeField;

void BaseData::AppendBaseFields(std::vector<FieldInfo>& table) {
    table.push_back(MakeField("CurrentFieldNames", &BaseData::CurrentFieldNames));
    table.push_back(MakeField("PreviousFieldNames", &BaseData::PreviousFieldNames));
    table.push_back(MakeField("CurrentFieldTypes", &BaseData::CurrentFieldTypes));
}

bool BaseData::IsBookkeeping(std::string_view name) {
    return name == "CurrentFieldNames" || name == "PreviousFieldNames" || name == "CurrentFieldTypes";
}

const std::vector<std::string>& BaseData::GetFieldInfos() {
    const auto& table = Fields();
    std::vector<std::string> names, types;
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
    for (const FieldInfo& f : Fields()) {
        // a. Nested records migrate first; a failure there ends only that pass.
        if (BaseData* nested = f.record(*this)) {
            try {
                nested->CheckNewFields();
            } catch (...) {
            }
        }
        // b. Whether a member is new is decided by name against the stored list,
        //    never by value; no recorded names means nothing is filled. The three
        //    name lists are this pass's own bookkeeping: a default record's lists
        //    (empty for GameData() and SettingsData()) would only erase the names
        //    just computed, and the next save would then record none.
        if (!PreviousFieldNames.empty() && !IsBookkeeping(f.name) &&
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

void BaseData::WriteTo(save_codec::Writer& w) const {
    const auto& table = Fields();
    w.MapHeader(table.size());
    for (const FieldInfo& f : table) {
        w.String(f.name);
        f.write(*this, w);
    }
}

void BaseData::ReadFrom(save_codec::Reader& r, const save_codec::Path& at) {
    const auto& table = Fields();
    const std::size_t n = r.BeginMap(at);
    std::size_t hint = 0, known = 0, seen = 0;
    for (; n == save_codec::Reader::kIndefinite ? !r.AtEnd() : seen < n; ++seen) {
        // A copy: the key names the member in error messages while the value
        // is read, and reading an indefinite text reuses the reader's buffer.
        const std::string key(r.ReadText(at));
        // Members come in table order when we wrote them: try the next one first.
        const FieldInfo* f = nullptr;
        if (hint < table.size() && table[hint].name == key) {
            f = &table[hint];
        } else {
            for (std::size_t i = 0; i < table.size(); ++i)
                if (table[i].name == key) {
                    f = &table[i];
                    hint = i;
                    break;
                }
        }
        if (!f) {
            r.Skip(at.Member(key));  // a member this build no longer has
            continue;
        }
        ++hint;
        ++known;
        f->read(*this, r, at.Member(f->name));
    }
    r.End();
    if (known == 0 && seen > 0)
        throw Corvane::SaveLoadManager::InvalidCastError(at.Text() + " is not a " + std::string(TypeName()) +
                                                         " record (none of its members are stored)");
}

SaveJson BaseData::ToJson() const {
    save_codec::Writer w;
    WriteTo(w);
    return save_codec::DecodeTree(w.bytes);
}

SaveJson BaseData::GetMember(std::string_view name) const {
    const FieldInfo* f = FindField(name);
    if (!f) return nullptr;
    save_codec::Writer w;
    f->write(*this, w);
    return save_codec::DecodeTree(w.bytes);
}

bool BaseData::SetMember(std::string_view name, const SaveJson& value) {
    const FieldInfo* f = FindField(name);
    if (!f) return false;
    const auto bytes = save_codec::EncodeTree(value);
    save_codec::Reader r(bytes);
    const save_codec::Path root{nullptr, TypeName()};
    f->read(*this, r, root.Member(f->name));
    return true;
}
