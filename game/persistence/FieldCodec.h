// FieldCodec: how each member type of the save records is written and read,
// and the MakeField helper that builds the records' field tables.
//
// Reading is lenient where nothing is lost (an integer for a float, an
// integral float for an int, null for an empty list or an absent string) and
// strict otherwise (a text for a number, a number beyond +-kMaxMagnitude, a
// NaN): a save with a malformed member is refused as a whole rather than half
// read.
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

template <>
struct Codec<int> {
    static const char* Name() { return "int"; }
    static void Write(Writer& w, int v) { w.Int(v); }
    static void Read(Reader& r, int& v, const Path& at) {
        v = static_cast<int>(r.ReadInteger(at, -kMaxMagnitude, kMaxMagnitude));
    }
};

template <>
struct Codec<float> {
    static const char* Name() { return "float"; }
    static void Write(Writer& w, float v) { w.Float(v); }
    static void Read(Reader& r, float& v, const Path& at) {
        const double d = r.ReadNumber(at);
        // NaN, infinities and huge values would make every later sum, comparison
        // and conversion to a whole number meaningless (or undefined).
        if (!(d >= -static_cast<double>(kMaxMagnitude) && d <= static_cast<double>(kMaxMagnitude)))
            r.Fail("member " + at.Text() + " holds " + std::to_string(d) + ", outside +-" +
                   std::to_string(kMaxMagnitude));
        v = static_cast<float>(d);
    }
};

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
    static void Write(Writer& w, const std::vector<T>& v) {
        w.ArrayHeader(v.size());
        for (const T& e : v) Codec<T>::Write(w, e);
    }
    static void Read(Reader& r, std::vector<T>& v, const Path& at) {
        v.clear();
        if (r.Peek() == Reader::Kind::Null) {  // an absent list reads as empty
            r.ReadNull();
            return;
        }
        const std::size_t n = r.BeginArray(at);
        if (n != Reader::kIndefinite) v.reserve(n);
        for (std::size_t i = 0; n == Reader::kIndefinite ? !r.AtEnd() : i < n; ++i) {
            v.emplace_back();
            Codec<T>::Read(r, v.back(), at.Element(i));
        }
        r.End();
    }
};

// ---- plain records: a fixed list of members, missing ones read as zero ----

template <class T, class M>
struct Member {
    const char* name;
    M T::*ptr;
};
template <class T, class M>
constexpr Member<T, M> M_(const char* n, M T::*p) {
    return {n, p};
}

template <class T, class Tuple>
void WritePlain(Writer& w, const T& v, const Tuple& members) {
    w.MapHeader(std::tuple_size_v<Tuple>);
    std::apply(
        [&](const auto&... m) {
            ((w.String(m.name), Codec<std::decay_t<decltype(v.*(m.ptr))>>::Write(w, v.*(m.ptr))), ...);
        },
        members);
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
                    Codec<std::decay_t<decltype(v.*(mem.ptr))>>::Read(r, v.*(mem.ptr), at.Member(mem.name));
                };
                (one(m), ...);
            },
            members);
        if (!known) r.Skip(at.Member("?"));  // a member this build does not have
    }
    r.End();
}

#define COINSTACK_PLAIN_CODEC(Type, ...)                                                  \
    template <>                                                                           \
    struct Codec<Type> {                                                                  \
        static const char* Name() { return #Type; }                                       \
        static auto Members() { return std::make_tuple(__VA_ARGS__); }                    \
        static void Write(Writer& w, const Type& v) { WritePlain(w, v, Members()); }      \
        static void Read(Reader& r, Type& v, const Path& at) { ReadPlain(r, v, at, Members()); } \
    };

COINSTACK_PLAIN_CODEC(Vector3DataType, M_("X", &Vector3DataType::X), M_("Y", &Vector3DataType::Y),
                      M_("Z", &Vector3DataType::Z))
COINSTACK_PLAIN_CODEC(QuaternionDataType, M_("X", &QuaternionDataType::X), M_("Y", &QuaternionDataType::Y),
                      M_("Z", &QuaternionDataType::Z), M_("W", &QuaternionDataType::W))
COINSTACK_PLAIN_CODEC(Vector2DataType, M_("X", &Vector2DataType::X), M_("Y", &Vector2DataType::Y))
COINSTACK_PLAIN_CODEC(GridData, M_("Value", &GridData::Value), M_("Amount", &GridData::Amount),
                      M_("IsTutorialCoin", &GridData::IsTutorialCoin))
COINSTACK_PLAIN_CODEC(TargetValues, M_("CoinValue", &TargetValues::CoinValue),
                      M_("CoinAmount", &TargetValues::CoinAmount))
COINSTACK_PLAIN_CODEC(TargetHolder, M_("Targets", &TargetHolder::Targets),
                      M_("LevelCoinMinValue", &TargetHolder::LevelCoinMinValue),
                      M_("LevelCoinMaxValue", &TargetHolder::LevelCoinMaxValue))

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

/// A field-table entry for member `ptr` of record type R.
template <class R, class M>
FieldInfo MakeField(const char* name, M R::*ptr) {
    FieldInfo f;
    f.name = name;
    f.type = Codec<M>::Name();
    f.write = [ptr](const BaseData& rec, Writer& w) { Codec<M>::Write(w, static_cast<const R&>(rec).*ptr); };
    f.read = [ptr](BaseData& rec, Reader& r, const Path& at) { Codec<M>::Read(r, static_cast<R&>(rec).*ptr, at); };
    f.take = [ptr](BaseData& dst, BaseData& src) { static_cast<R&>(dst).*ptr = std::move(static_cast<R&>(src).*ptr); };
    if constexpr (IsRecordPtr<M>::value)
        f.record = [ptr](BaseData& rec) -> BaseData* { return (static_cast<R&>(rec).*ptr).get(); };
    else
        f.record = [](BaseData&) -> BaseData* { return nullptr; };
    return f;
}

}  // namespace save_codec
