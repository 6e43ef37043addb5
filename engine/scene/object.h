// Object: a named scene object with a Transform and components.
//
// Objects are owned by the Runtime. Destroy() takes effect at the end of the
// frame, DestroyImmediate() at once. A destroyed object stays in memory (as a
// husk: IsDestroyed() is true, it is inactive and found by nothing) until the
// end of the frame after its destruction (or its scene's unload, if that comes
// first), then it is freed: whatever keeps a pointer to an object that may die
// before it holds a Ref (engine/loop/ref.h), which reads as empty from the
// moment of destruction. Tweens and delayed calls on a destroyed object's
// transforms, or linked to it, are killed. A component destroyed alone, its
// object alive, keeps the same schedule: a husk in its object's list (skipped
// by GetComponent) until the end of the frame after its destruction, then it
// leaves the list and is freed.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace engine {

class Runtime;

class Object {
public:
    Object(Runtime* rt, std::string name);
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Creates an active object at the scene root of the current runtime.
    static Object* Create(std::string name = "Object");
    /// Destroys at the end of this frame (children included).
    static void Destroy(Object* obj);
    /// Destroys a single component at the end of this frame.
    static void Destroy(Component* c);
    /// Destroys now (children included): OnDisable/OnDestroy run before it returns.
    static void DestroyImmediate(Object* obj);
    /// Keeps the object (a root object) alive across scene loads.
    static void DontDestroyOnLoad(Object* obj);

    const std::string& name() const { return name_; }
    void SetName(std::string n);
    std::string tag = "Untagged";
    /// Physics/UI layer, 0..31.
    int layer = 0;

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Runtime* runtime() const { return rt_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool IsDestroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }
    std::uint64_t id() const { return id_; }

    template <class T, class... A>
    T* AddComponent(A&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// Searches this object, then its descendants depth-first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Transform;
    friend class Runtime;
    friend class Component;

    Component* Attach(std::unique_ptr<Component> c, unsigned hooks, int order);
    void OnParentChanged();
    void RefreshActive();  // recomputes activeInHierarchy for this subtree

    Runtime* rt_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    bool persistent_ = false;
    std::uint64_t id_ = 0;
    int sceneHandle_ = 0;  // which scene load the object belongs to
    long destroyedFrame_ = 0;  // the frame of its destruction (freed after it)
};

// The runtime a component lives in: its object's, or the current one for a
// component not (or no longer) on an object.
Runtime* RuntimeOf(const Component* c);

// ---- templates ----

namespace detail {
template <class T>
constexpr unsigned HookMask() {
    unsigned m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= Component::kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= Component::kLateUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= Component::kFixedUpdate;
    return m;
}
template <class T>
constexpr int OrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}
}  // namespace detail

template <class T, class... A>
T* Object::AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    if (destroyed_) return nullptr;
    auto up = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = up.get();
    Attach(std::move(up), detail::HookMask<T>(), detail::OrderOf<T>());
    return raw;
}

template <class T>
T* Object::GetComponent() const {
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* ch : transform_.children())
        if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* ch : transform_.children()) {
        auto sub = ch->gameObject()->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace engine
