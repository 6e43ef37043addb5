// RecordCodec<T>: a root record type <-> its stored graph. For save records
// (BaseData) the field table does the work; other root types specialise it.
#pragma once

#include <memory>
#include <type_traits>

#include "persistence/BaseData.h"
#include "persistence/SaveErrors.h"

template <class T>
struct RecordCodec {
    static_assert(std::is_base_of_v<BaseData, T>, "RecordCodec needs a specialisation for this type");
    static SaveJson Encode(const T& record) { return record.ToJson(); }
    /// nullptr for a stored absent root; InvalidCastError for a root of another type.
    static std::shared_ptr<T> Decode(const SaveJson& graph) {
        if (graph.is_null()) return nullptr;
        if (!graph.is_object())
            throw Corvane::SaveLoadManager::InvalidCastError(std::string("the stored root is a ") + graph.type_name() +
                                                             ", not a " + T::kTypeName);
        auto r = std::make_shared<T>(kZeroInit);
        r->ReadMembers(graph, T::kTypeName);
        return r;
    }
};
