// Event: a listener list with snapshot semantics.
//
// Raising walks the listeners that were present when the raise began, in the
// order they were added. A listener added during a raise is first called by
// the next raise; a listener removed during a raise is skipped if it has not
// run yet. Raises may nest (a listener may raise the same event again).
// Listeners are identified by a key (usually the owning object) plus a slot
// number, so that a component can remove exactly what it added.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Fn = std::function<void(Args...)>;

    /// Adds a listener; `key`/`slot` identify it for RemoveListener(key, slot).
    void AddListener(Fn fn, const void* key = nullptr, int slot = 0) {
        auto e = std::make_shared<Entry>();
        e->fn = std::move(fn);
        e->key = key;
        e->slot = slot;
        list_.push_back(e);
    }
    /// Removes the first listener added with this key and slot.
    bool RemoveListener(const void* key, int slot = 0) {
        for (auto it = list_.begin(); it != list_.end(); ++it) {
            if ((*it)->key == key && (*it)->slot == slot) {
                (*it)->removed = true;
                list_.erase(it);
                return true;
            }
        }
        return false;
    }
    void RemoveAllListeners() {
        for (auto& e : list_) e->removed = true;
        list_.clear();
    }
    std::size_t Count() const { return list_.size(); }
    bool Empty() const { return list_.empty(); }

    /// Calls every listener present now, in order (see the header comment).
    void Invoke(Args... args) {
        if (list_.empty()) return;
        auto snapshot = list_;  // shared_ptr copies: entries stay alive during the walk
        for (auto& e : snapshot) {
            if (e->removed) continue;
            e->fn(args...);
        }
    }

private:
    struct Entry {
        Fn fn;
        const void* key = nullptr;
        int slot = 0;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> list_;
};

}  // namespace engine
