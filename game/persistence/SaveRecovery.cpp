// SaveRecovery: kept copies of damaged saves and the list of what a load lost.
#include "persistence/SaveRecovery.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

#include "engine/storage/storage.h"
#include "persistence/BaseData.h"

namespace save_recovery {

// ============================================================ kept copies

std::string CopyPath(const std::string& save, int n) {
    return n == 0 ? save + ".bad" : save + ".bad." + std::to_string(n);
}

bool KeepCopy(const std::string& save, bool move, std::string* err) {
    // Oldest first, so that each rename lands on a name that has just been freed
    // (the last one replaces the oldest copy).
    for (int n = kKeptCopies - 1; n >= 1; --n)
        if (engine::Storage::Exists(CopyPath(save, n - 1)))
            engine::Storage::Rename(CopyPath(save, n - 1), CopyPath(save, n), nullptr);
    if (move) return engine::Storage::Rename(save, CopyPath(save, 0), err);
    std::vector<std::uint8_t> bytes;
    if (!engine::Storage::ReadFile(save, bytes, err)) return false;
    return engine::Storage::WriteFileAtomic(CopyPath(save, 0), bytes, err);
}

// ============================================================ what a load lost

namespace {

/// Equal as stored values: numbers by value (a float member reads back as a
/// 32-bit float, an integer may be stored as an integral float).
bool SameValue(const SaveJson& a, const SaveJson& b) {
    if (a.is_number() && b.is_number()) {
        if (a.is_number_float() || b.is_number_float())
            return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    }
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameValue(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !SameValue(it.value(), *other)) return false;
        }
        return true;
    }
    return a == b;
}

bool Named(const SaveJson& names, const std::string& key) {
    if (!names.is_array()) return false;
    return std::any_of(names.begin(), names.end(), [&](const SaveJson& n) { return n.is_string() && n == key; });
}

void Compare(const SaveJson& stored, const SaveJson& loaded, const std::string& at, std::vector<std::string>& out) {
    if (!stored.is_object() || !loaded.is_object()) {
        if (!SameValue(stored, loaded)) out.push_back(at);
        return;
    }
    // The names the record was written with (absent for value records such as a
    // vector or a grid entry).
    static const SaveJson kNone;
    auto listed = stored.find("PreviousFieldNames");
    const SaveJson& names = listed != stored.end() ? *listed : kNone;
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const std::string& key = it.key();
        if (BaseData::IsBookkeeping(key)) continue;
        auto mine = loaded.find(key);
        if (mine != loaded.end()) {
            Compare(it.value(), *mine, at + "." + key, out);
        } else if (!Named(names, key)) {
            // Not a member this build retired (that one would be in the names it
            // was written with): a damaged name, its value unread.
            out.push_back(at + "." + key + " (an unknown member)");
        }
    }
    // A member the record says it was written with but the file lacks: its value
    // is gone and it reads as zero or a fresh default.
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        if (!BaseData::IsBookkeeping(it.key()) && !stored.contains(it.key()) && Named(names, it.key()))
            out.push_back(at + "." + it.key() + " (missing from the file)");
}

}  // namespace

std::vector<std::string> ReplacedParts(const SaveJson& stored, const SaveJson& loaded) {
    std::vector<std::string> out;
    Compare(stored, loaded, "GameData", out);
    return out;
}

namespace {

/// The bytes of one encoded value.
struct Span {
    const std::uint8_t* data;
    std::size_t size;
    bool operator==(const Span& o) const { return size == o.size && std::equal(data, data + size, o.data); }
    bool IsMap() const { return size > 0 && (data[0] >> 5) == 5; }
};

const save_codec::Path kRoot{nullptr, "GameData"};

/// The value at the front of `bytes` (what follows it is not read).
Span FirstValue(const std::uint8_t* data, std::size_t size) {
    save_codec::Reader r(data, size);
    r.Skip(kRoot);
    return Span{data, r.offset()};
}

SaveJson Tree(Span v) {
    save_codec::Reader r(v.data, v.size);
    return r.ReadTree(kRoot);
}

/// The entries of an encoded map as (key, value bytes), in the order a tree
/// keeps them: a repeated key keeps its first place and takes the last value.
struct Entries {
    std::vector<std::pair<std::string, Span>> list;
    std::unordered_map<std::string, std::size_t> at;
    explicit Entries(Span map) {
        save_codec::Reader r(map.data, map.size);
        const std::size_t n = r.BeginMap(kRoot);
        for (std::size_t i = 0; n == save_codec::Reader::kIndefinite ? !r.AtEnd() : i < n; ++i) {
            if (r.Peek() != save_codec::Reader::Kind::Text) r.Fail("a map key that is not a text");
            std::string key(r.ReadText(kRoot));
            const std::size_t from = r.offset();
            r.Skip(kRoot);
            const Span value{map.data + from, r.offset() - from};
            auto [it, fresh] = at.emplace(key, list.size());
            if (fresh) list.emplace_back(std::move(key), value);
            else list[it->second].second = value;
        }
        r.End();
    }
    const Span* Find(const std::string& key) const {
        auto it = at.find(key);
        return it == at.end() ? nullptr : &list[it->second].second;
    }
};

/// Compare() on the encoded values: equal bytes are equal values, so only
/// the records whose bytes differ are opened, and only values that differ
/// become trees.
void CompareEncoded(Span stored, Span loaded, const std::string& at, std::vector<std::string>& out) {
    if (stored == loaded) return;
    if (!stored.IsMap() || !loaded.IsMap()) {
        Compare(Tree(stored), Tree(loaded), at, out);
        return;
    }
    const Entries theirs(stored);
    const Entries mine(loaded);
    const Span* listed = theirs.Find("PreviousFieldNames");
    const SaveJson names = listed ? Tree(*listed) : SaveJson();
    for (const auto& [key, value] : theirs.list) {
        if (BaseData::IsBookkeeping(key)) continue;
        if (const Span* other = mine.Find(key)) CompareEncoded(value, *other, at + "." + key, out);
        else if (!Named(names, key)) out.push_back(at + "." + key + " (an unknown member)");
    }
    for (const auto& [key, value] : mine.list)
        if (!BaseData::IsBookkeeping(key) && !theirs.Find(key) && Named(names, key))
            out.push_back(at + "." + key + " (missing from the file)");
}

}  // namespace

std::vector<std::string> ReplacedParts(const std::vector<std::uint8_t>& file, const BaseData& loaded) {
    save_codec::Writer again;
    again.bytes.reserve(file.size());
    loaded.WriteTo(again);
    // The usual case first, without reading the file again: it starts with the
    // record's own bytes (what may follow is an older writer's tail, not read).
    if (again.bytes.size() <= file.size() && std::equal(again.bytes.begin(), again.bytes.end(), file.begin()))
        return {};
    std::vector<std::string> out;
    CompareEncoded(FirstValue(file.data(), file.size()), Span{again.bytes.data(), again.bytes.size()}, "GameData", out);
    return out;
}

std::string Describe(const std::vector<std::string>& parts) {
    constexpr size_t kShown = 8;
    std::string text;
    const size_t shown = std::min(parts.size(), kShown);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) text += (i + 1 == shown && parts.size() <= kShown) ? " and " : ", ";
        text += parts[i];
    }
    if (parts.size() > kShown) text += " and " + std::to_string(parts.size() - kShown) + " more";
    return text;
}

}  // namespace save_recovery
