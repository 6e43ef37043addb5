// FieldCodec: how each member type of the save records is written and read,
// and the MakeField helper that builds the records' field tables.
//
// Reading is lenient where nothing is lost (an integer for a float, an
// integral float for an int, null for an empty list or an absent string),
// mends a number beyond its member's rule (RecordRules.h: the nearest end of
// the range, a NaN the fresh value, each noted in Reader::mended), and is
// strict otherwise (a text for a number, a fraction for an int): a save with a
// malformed member is refused as a whole rather than half read.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "persistence/BaseData.h"
#include "persistence/GridData.h"
#include "persistence/RecordRules.h"
#include "persistence/SaveCodec.h"
#include "persistence/TargetHolder.h"
#include "persistence/TargetValues.h"
#include "persistence/Vector3DataType.h"

namespace save_codec {

template <class T>
struct Codec;

template <>
struct Codec<bool> {
    static const char* Name() { return "bool"; }
    static void Write(Writer& w, bool v) { w.Bool(v); }
    static void Read(Reader& r, bool& v, const Path& at) { v = r.ReadBool(at); }
};

/// Numbers are read and written under their member's rule (RecordRules.h):
/// the writer saturates at the range, the reader mends a stored number beyond it
/// (noted in Reader::mended); without a rule, kNumber holds.
template <>
struct Codec<int> {
    static const char* Name() { return "int"; }
    static void Write(Writer& w, int v, const record_rules::Rule& rule = record_rules::kNumber) {
        w.Int(rule.HoldInt(v));
    }
    static void Read(Reader& r, int& v, const Path& at, const record_rules::Rule& rule = record_rules::kNumber) {
        v = static_cast<int>(r.ReadRuled(at, rule, true));
    }
};

template <>
struct Codec<float> {
    static const char* Name() { return "float"; }
    static void Write(Writer& w, float v, const record_rules::Rule& rule = record_rules::kNumber) {
        w.Float(rule.HoldFloat(v));
    }
    static void Read(Reader& r, float& v, const Path& at, const record_rules::Rule& rule = record_rules::kNumber) {
        v = static_cast<float>(r.ReadRuled(at, rule, false));
    }
};

template <class T>
inline constexpr bool kRuled = std::is_same_v<T, int> || std::is_same_v<T, float>;

/// A value under its member's rule (numbers and lists of numbers), or as its type reads.
template <class T>
void ReadValue(Reader& r, T& v, const Path& at, const record_rules::Rule& rule);
template <class T>
void WriteValue(Writer& w, const T& v, const record_rules::Rule& rule);

template <>
struct Codec<std::string> {
    static const char* Name() { return "string"; }
    static void Write(Writer& w, const std::string& v) { w.String(v); }
    static void Read(Reader& r, std::string& v, const Path& at) {
        if (r.Peek() == Reader::Kind::Null) {
            r.ReadNull();
            v.clear();
            return;
        }
        v = std::string(r.ReadText(at));
    }
};

/// A string that may be absent (stored as null).
template <>
struct Codec<std::optional<std::string>> {
    static const char* Name() { return "string"; }
    static void Write(Writer& w, const std::optional<std::string>& v) {
        if (v)
            w.String(*v);
        else
            w.Null();
    }
    static void Read(Reader& r, std::optional<std::string>& v, const Path& at) {
        if (r.Peek() == Reader::Kind::Null) {
            r.ReadNull();
            v.reset();
            return;
        }
        v = std::string(r.ReadText(at));
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return std::string("List<") + Codec<T>::Name() + ">"; }
    static void Write(Writer& w, const std::vector<T>& v, const record_rules::Rule& rule = record_rules::kNumber) {
        w.ArrayHeader(v.size());
        for (const T& e : v) WriteValue(w, e, rule);
    }
    static void Read(Reader& r, std::vector<T>& v, const Path& at,
                     const record_rules::Rule& rule = record_rules::kNumber) {
        v.clear();
        if (r.Peek() == Reader::Kind::Null) {  // an absent list reads as empty
            r.ReadNull();
            return;
        }
        const std::size_t n = r.BeginArray(at);
        if (n != Reader::kIndefinite) v.reserve(n);
        for (std::size_t i = 0; n == Reader::kIndefinite ? !r.AtEnd() : i < n; ++i) {
            v.emplace_back();
            ReadValue(r, v.back(), at.Element(i), rule);
        }
        r.End();
    }
};

template <class T>
struct IsList : std::false_type {};
template <class T>
struct IsList<std::vector<T>> : std::true_type {};

template <class T>
void ReadValue(Reader& r, T& v, const Path& at, const record_rules::Rule& rule) {
    if constexpr (kRuled<T> || IsList<T>::value)
        Codec<T>::Read(r, v, at, rule);
    else
        Codec<T>::Read(r, v, at);
}
template <class T>
void WriteValue(Writer& w, const T& v, const record_rules::Rule& rule) {
    if constexpr (kRuled<T> || IsList<T>::value)
        Codec<T>::Write(w, v, rule);
    else
        Codec<T>::Write(w, v);
}

// ---- plain records: a fixed list of members, missing ones read as zero ----

template <class T, class M>
struct Member {
    const char* name;
    M T::*ptr;
    const record_rules::Rule* rule;
};
/// Member `n` of plain record type `record`, under its rule.
template <class T, class M>
constexpr Member<T, M> M_(const char* record, const char* n, M T::*p) {
    return {n, p, &record_rules::Of(record, n)};
}

template <class T, class Tuple>
void WritePlain(Writer& w, const T& v, const Tuple& members) {
    w.MapHeader(std::tuple_size_v<Tuple>);
    std::apply([&](const auto&... m) { ((w.String(m.name), WriteValue(w, v.*(m.ptr), *m.rule)), ...); }, members);
}

template <class T, class Tuple>
void ReadPlain(Reader& r, T& v, const Path& at, const Tuple& members) {
    v = T{};
    const std::size_t n = r.BeginMap(at);
    for (std::size_t i = 0; n == Reader::kIndefinite ? !r.AtEnd() : i < n; ++i) {
        const std::string key(r.ReadText(at));  // a copy: the value read next may reuse the buffer
        bool known = false;
        std::apply(
            [&](const auto&... m) {
                auto one = [&](const auto& mem) {
                    if (known || key != mem.name) return;
                    known = true;
                    ReadValue(r, v.*(mem.ptr), at.Member(mem.name), *mem.rule);
                };
                (one(m), ...);
            },
            members);
        if (!known) r.Skip(at.Member("?"));  // a member this build does not have
    }
    r.End();
}

#define COINSTACK_PLAIN_CODEC(Type, ...)                                                         \
    template <>                                                                                  \
    struct Codec<Type> {                                                                         \
        static const char* Name() { return #Type; }                                              \
        static constexpr auto kMembers = std::make_tuple(__VA_ARGS__);                           \
        static void Write(Writer& w, const Type& v) { WritePlain(w, v, kMembers); }              \
        static void Read(Reader& r, Type& v, const Path& at) { ReadPlain(r, v, at, kMembers); } \
    };

COINSTACK_PLAIN_CODEC(Vector3DataType, M_("Vector3DataType", "X", &Vector3DataType::X),
                      M_("Vector3DataType", "Y", &Vector3DataType::Y), M_("Vector3DataType", "Z", &Vector3DataType::Z))
COINSTACK_PLAIN_CODEC(QuaternionDataType, M_("QuaternionDataType", "X", &QuaternionDataType::X),
                      M_("QuaternionDataType", "Y", &QuaternionDataType::Y),
                      M_("QuaternionDataType", "Z", &QuaternionDataType::Z),
                      M_("QuaternionDataType", "W", &QuaternionDataType::W))
COINSTACK_PLAIN_CODEC(Vector2DataType, M_("Vector2DataType", "X", &Vector2DataType::X),
                      M_("Vector2DataType", "Y", &Vector2DataType::Y))
COINSTACK_PLAIN_CODEC(GridData, M_("GridData", "Value", &GridData::Value), M_("GridData", "Amount", &GridData::Amount),
                      M_("GridData", "IsTutorialCoin", &GridData::IsTutorialCoin))
COINSTACK_PLAIN_CODEC(TargetValues, M_("TargetValues", "CoinValue", &TargetValues::CoinValue),
                      M_("TargetValues", "CoinAmount", &TargetValues::CoinAmount))
COINSTACK_PLAIN_CODEC(TargetHolder, M_("TargetHolder", "Targets", &TargetHolder::Targets),
                      M_("TargetHolder", "LevelCoinMinValue", &TargetHolder::LevelCoinMinValue),
                      M_("TargetHolder", "LevelCoinMaxValue", &TargetHolder::LevelCoinMaxValue))

// ---- nested save records (absent, or a BaseData-derived record) ----

template <class R>
    requires std::is_base_of_v<BaseData, R>
struct Codec<std::shared_ptr<R>> {
    static const char* Name() { return R::kTypeName; }
    static void Write(Writer& w, const std::shared_ptr<R>& v) {
        if (v)
            v->WriteTo(w);
        else
            w.Null();
    }
    static void Read(Reader& r, std::shared_ptr<R>& v, const Path& at) {
        if (r.Peek() == Reader::Kind::Null) {
            r.ReadNull();
            v.reset();
            return;
        }
        auto rec = std::make_shared<R>(kZeroInit);
        rec->ReadFrom(r, at);
        v = std::move(rec);
    }
};

template <class M>
struct IsRecordPtr : std::false_type {};
template <class R>
struct IsRecordPtr<std::shared_ptr<R>> : std::is_base_of<BaseData, R> {};

/// A field-table entry for member `ptr` of record type R, under the member's rule.
template <class R, class M>
FieldInfo MakeField(const char* name, M R::*ptr) {
    FieldInfo f;
    f.name = name;
    f.type = Codec<M>::Name();
    const record_rules::Rule* rule = &record_rules::kNumber;  // BaseData's own name lists
    if constexpr (requires { R::kTypeName; }) rule = &record_rules::Of(R::kTypeName, name);
    if constexpr (kRuled<M> || std::is_same_v<M, std::vector<int>>) f.rule = rule;
    f.write = [ptr, rule](const BaseData& rec, Writer& w) { WriteValue(w, static_cast<const R&>(rec).*ptr, *rule); };
    f.read = [ptr, rule](BaseData& rec, Reader& r, const Path& at) {
        ReadValue(r, static_cast<R&>(rec).*ptr, at, *rule);
    };
    f.take = [ptr](BaseData& dst, BaseData& src) { static_cast<R&>(dst).*ptr = std::move(static_cast<R&>(src).*ptr); };
    if constexpr (IsRecordPtr<M>::value)
        f.record = [ptr](BaseData& rec) -> BaseData* { return (static_cast<R&>(rec).*ptr).get(); };
    else
        f.record = [](BaseData&) -> BaseData* { return nullptr; };
    return f;
}

}  // namespace save_codec
