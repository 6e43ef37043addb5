// Ref<T>: a weak reference to an Object or a Component of the current runtime.
//
// Destroyed objects are freed at the end of the frame after their destruction
// (see Runtime::FreeHusks), so a plain pointer to something that may die
// before its holder dangles after that. A Ref remembers the object's id (a
// component's sequence number) and the runtime's serial: get() answers nullptr
// from the moment the target is destroyed, and also after its memory has been
// freed or reused, or when another runtime is current.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/loop/runtime.h"

namespace engine {

template <class T>
class Ref {
    static_assert(std::is_base_of_v<Object, T> || std::is_base_of_v<Component, T>);

public:
    Ref() = default;
    Ref(T* target) { Reset(target); }  // NOLINT: made from a pointer like one
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    /// The target, or nullptr once it is destroyed (or never was set).
    T* get() const {
        if (!ptr_) return nullptr;
        Runtime* rt = Runtime::CurrentOrNull();
        if (!rt || rt->serial() != serial_) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return rt->LiveObject(id_) == ptr_ ? ptr_ : nullptr;
        else
            return rt->LiveComponent(id_) == static_cast<const Component*>(ptr_) ? ptr_ : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    /// Same target (compares the ids, never the memory behind them).
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && id_ == o.id_ && serial_ == o.serial_; }

private:
    void Reset(T* target) {
        ptr_ = nullptr;
        id_ = 0;
        serial_ = 0;
        if (!target || target->IsDestroyed()) return;
        Runtime* rt = Runtime::CurrentOrNull();
        if (!rt) return;
        ptr_ = target;
        serial_ = rt->serial();
        if constexpr (std::is_base_of_v<Object, T>)
            id_ = target->id();
        else
            id_ = target->sequence();
    }

    T* ptr_ = nullptr;
    std::uint64_t id_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
