// FieldCodec: how each member type of the save records is encoded into the
// stored map and read back, and the MakeField helper that builds field
// tables. Read functions throw SerializationError naming the member path.
//
// Reading is lenient where no information is lost (an integer for a float, an
// integral float for an int, null for an empty list or an absent string) and
// strict otherwise (a string for a number, an int out of range).
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "persistence/BaseData.h"
#include "persistence/GridData.h"
#include "persistence/SaveErrors.h"
#include "persistence/TargetHolder.h"
#include "persistence/TargetValues.h"
#include "persistence/Vector3DataType.h"

namespace save_codec {

[[noreturn]] void Mismatch(const std::string& where, const char* expected, const SaveJson& got);

template <class T>
struct Codec;

template <>
struct Codec<bool> {
    static const char* Name() { return "bool"; }
    static SaveJson Write(bool v) { return v; }
    static void Read(const SaveJson& j, bool& v, const std::string& where) {
        if (!j.is_boolean()) Mismatch(where, "a bool", j);
        v = j.get<bool>();
    }
};

template <>
struct Codec<int> {
    static const char* Name() { return "int"; }
    static SaveJson Write(int v) { return v; }
    static void Read(const SaveJson& j, int& v, const std::string& where) {
        constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(hi)) Mismatch(where, "an int in range", j);
            v = static_cast<int>(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<std::int64_t>();
            if (i < lo || i > hi) Mismatch(where, "an int in range", j);
            v = static_cast<int>(i);
        } else if (j.is_number_float()) {
            double d = j.get<double>();
            if (!(d >= lo && d <= hi) || d != std::floor(d)) Mismatch(where, "an int", j);
            v = static_cast<int>(d);
        } else {
            Mismatch(where, "an int", j);
        }
    }
};

template <>
struct Codec<float> {
    static const char* Name() { return "float"; }
    static SaveJson Write(float v) { return static_cast<double>(v); }
    static void Read(const SaveJson& j, float& v, const std::string& where) {
        if (!j.is_number()) Mismatch(where, "a float", j);
        v = j.get<float>();
    }
};

template <>
struct Codec<std::string> {
    static const char* Name() { return "string"; }
    static SaveJson Write(const std::string& v) { return v; }
    static void Read(const SaveJson& j, std::string& v, const std::string& where) {
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) Mismatch(where, "a string", j);
        v = j.get<std::string>();
    }
};

/// A string that may be absent (stored as null).
template <>
struct Codec<std::optional<std::string>> {
    static const char* Name() { return "string"; }
    static SaveJson Write(const std::optional<std::string>& v) { return v ? SaveJson(*v) : SaveJson(nullptr); }
    static void Read(const SaveJson& j, std::optional<std::string>& v, const std::string& where) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) Mismatch(where, "a string or null", j);
        v = j.get<std::string>();
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return std::string("List<") + Codec<T>::Name() + ">"; }
    static SaveJson Write(const std::vector<T>& v) {
        SaveJson a = SaveJson::array();
        a.get_ref<SaveJson::array_t&>().reserve(v.size());
        for (const T& e : v) a.push_back(Codec<T>::Write(e));
        return a;
    }
    static void Read(const SaveJson& j, std::vector<T>& v, const std::string& where) {
        v.clear();
        if (j.is_null()) return;  // an absent list reads as empty
        if (!j.is_array()) Mismatch(where, "a list", j);
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) Codec<T>::Read(j[i], v[i], where + "[" + std::to_string(i) + "]");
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
SaveJson WritePlain(const T& v, const Tuple& members) {
    SaveJson o = SaveJson::object();
    std::apply([&](const auto&... m) { (o.emplace(m.name, Codec<std::decay_t<decltype(v.*(m.ptr))>>::Write(v.*(m.ptr))), ...); },
               members);
    return o;
}

template <class T, class Tuple>
void ReadPlain(const SaveJson& j, T& v, const std::string& where, const char* typeName, const Tuple& members) {
    if (!j.is_object()) Mismatch(where, typeName, j);
    v = T{};
    std::apply(
        [&](const auto&... m) {
            auto one = [&](const auto& mem) {
                auto it = j.find(mem.name);
                if (it != j.end())
                    Codec<std::decay_t<decltype(v.*(mem.ptr))>>::Read(*it, v.*(mem.ptr), where + "." + mem.name);
            };
            (one(m), ...);
        },
        members);
}

#define COINSTACK_PLAIN_CODEC(Type, ...)                                                         \
    template <>                                                                                  \
    struct Codec<Type> {                                                                         \
        static const char* Name() { return #Type; }                                              \
        static auto Members() { return std::make_tuple(__VA_ARGS__); }                           \
        static SaveJson Write(const Type& v) { return WritePlain(v, Members()); }                \
        static void Read(const SaveJson& j, Type& v, const std::string& where) {                 \
            ReadPlain(j, v, where, "a " #Type " map", Members());                                \
        }                                                                                        \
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

// ---- nested save records (absent or a BaseData-derived record) ----

template <class R>
    requires std::is_base_of_v<BaseData, R>
struct Codec<std::shared_ptr<R>> {
    static const char* Name() { return R::kTypeName; }
    static SaveJson Write(const std::shared_ptr<R>& v) { return v ? v->ToJson() : SaveJson(nullptr); }
    static void Read(const SaveJson& j, std::shared_ptr<R>& v, const std::string& where) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_object()) Mismatch(where, R::kTypeName, j);
        auto r = std::make_shared<R>(kZeroInit);
        r->ReadMembers(j, where);
        v = std::move(r);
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
    f.write = [ptr](const BaseData& r) { return Codec<M>::Write(static_cast<const R&>(r).*ptr); };
    f.read = [ptr](BaseData& r, const SaveJson& in, const std::string& where) {
        Codec<M>::Read(in, static_cast<R&>(r).*ptr, where);
    };
    f.take = [ptr](BaseData& dst, BaseData& src) { static_cast<R&>(dst).*ptr = std::move(static_cast<R&>(src).*ptr); };
    if constexpr (IsRecordPtr<M>::value)
        f.record = [ptr](BaseData& r) -> BaseData* { return (static_cast<R&>(r).*ptr).get(); };
    else
        f.record = [](BaseData&) -> BaseData* { return nullptr; };
    return f;
}

}  // namespace save_codec
