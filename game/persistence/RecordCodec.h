// RecordCodec<T>: a root record type <-> the bytes of its file. For save
// records (BaseData) the field tables do the work; other root types
// specialise it.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

#include "persistence/BaseData.h"
#include "persistence/SaveErrors.h"

template <class T>
struct RecordCodec {
    static_assert(std::is_base_of_v<BaseData, T>, "RecordCodec needs a specialisation for this type");

    static std::vector<std::uint8_t> Encode(const T& record) {
        save_codec::Writer w;
        w.bytes.reserve(4096);
        record.WriteTo(w);
        return std::move(w.bytes);
    }
    /// The first value of `bytes` as a T: nullptr for a stored absent root;
    /// SerializationError for unreadable bytes; InvalidCastError for a root of
    /// another type. `notes` (when given) receives the numbers the reader mended
    /// and how many bytes follow the record.
    static std::shared_ptr<T> Decode(const std::vector<std::uint8_t>& bytes,
                                     save_codec::DecodeNotes* notes = nullptr) {
        if (bytes.empty()) throw Corvane::SaveLoadManager::SerializationError("the file is empty");
        save_codec::Reader r(bytes);
        const save_codec::Path root{nullptr, T::kTypeName};
        const auto kind = r.Peek();
        if (kind == save_codec::Reader::Kind::Null) return nullptr;
        if (kind != save_codec::Reader::Kind::Map)
            throw Corvane::SaveLoadManager::InvalidCastError(std::string("the stored root is ") +
                                                             save_codec::Reader::KindName(kind) + ", not a " +
                                                             T::kTypeName);
        auto rec = std::make_shared<T>(kZeroInit);
        rec->ReadFrom(r, root);
        if (notes) {
            notes->mended = std::move(r.mended);
            notes->mendedMore = r.mendedMore;
            notes->trailingBytes = r.left();
        }
        return rec;
    }
    /// The same from / to tree form.
    static std::shared_ptr<T> FromTree(const SaveJson& tree) { return Decode(save_codec::EncodeTree(tree)); }
};
