// Object: creation, destruction, naming, components and activity. The runtime
// that owns the object keeps its lists and runs its components' hooks.
#include "engine/scene/object.h"

#include <vector>

#include "engine/loop/runtime.h"

namespace engine {

Object::Object(Runtime* rt, std::string name) : rt_(rt), name_(std::move(name)), transform_(this) {}
Object::~Object() = default;

Object* Object::Create(std::string name) { return Runtime::Current().CreateObject(std::move(name)); }
void Object::Destroy(Object* obj) {
    if (obj) obj->rt_->DestroyLater(obj);
}
void Object::Destroy(Component* c) {
    if (c && c->owner_) c->owner_->rt_->DestroyLater(c);
}
void Object::DestroyImmediate(Object* obj) {
    if (obj) obj->rt_->DestroyNow(obj);
}
void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    // A kept object has to be a root, so it leaves its parent first and keeps its world pose.
    obj->transform_.SetParent(nullptr, true);
    std::vector<Object*> stack{obj};
    while (!stack.empty()) {
        Object* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (Transform* t : o->transform_.children()) stack.push_back(t->gameObject());
    }
}

void Object::SetName(std::string n) {
    if (n == name_) return;
    // NameChanged is given the old name as well, so it is saved before being overwritten.
    std::string old = std::move(name_);
    name_ = std::move(n);
    rt_->NameChanged(this, old);
}

Component* Object::Attach(std::unique_ptr<Component> c, unsigned hooks, int order) {
    Component* raw = c.get();
    // Owner, hooks and order are filled in before OnAttached, where the runtime is handed the
    // component.
    raw->owner_ = this;
    raw->hooks_ = hooks;
    raw->order_ = order;
    components_.push_back(std::move(c));
    rt_->OnAttached(raw);
    return raw;
}

void Object::SetActive(bool on) {
    if (destroyed_ || activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActive();
}

void Object::OnParentChanged() {
    ++rt_->hierarchyVersion_;
    // An object moved under a persistent parent becomes persistent too; moving it out again does
    // not clear the flag.
    if (transform_.parent() && transform_.parent()->gameObject()->persistent_) persistent_ = true;
    RefreshActive();
}

// An object is active only if its own flag is on and its parent is active. A child with activeSelf
// true under an inactive parent therefore reads inactive, and becomes active again with the parent
// without its own flag changing.
void Object::RefreshActive() {
    const Transform* p = transform_.parent();
    const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive && !destroyed_;
    if (now != activeInHierarchy_) {
        // Stored before the runtime is told, so a hook that asks sees the new state.
        activeInHierarchy_ = now;
        rt_->ObjectActivityChanged(this);
    }
    // children copy: hooks may re-parent
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) k->gameObject()->RefreshActive();
}

Runtime* RuntimeOf(const Component* c) {
    if (c && c->gameObject()) return c->gameObject()->runtime();
    return Runtime::CurrentOrNull();
}

}  // namespace engine
