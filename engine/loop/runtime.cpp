#include "engine/loop/runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace engine {

namespace {
Runtime* g_current = nullptr;
std::vector<Runtime*> g_stack;  // runtimes alive, innermost last
std::uint64_t g_serial = 0;
}  // namespace

// ============================================================ Runtime: life

Runtime::Runtime(RuntimeOptions opts) : opts_(std::move(opts)), rng_(opts_.seed), serial_(++g_serial) {
    input_.screen = opts_.screen;
    g_stack.push_back(this);
    g_current = this;
}

Runtime::~Runtime() {
    // Destroy every object (hooks run), then subsystems in reverse order.
    Runtime* prev = g_current;
    g_current = this;
    for (Object* o : std::vector<Object*>(objects_))
        if (!o->IsDestroyed() && !o->transform()->parent()) Destroy(o);
    for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) it->second.reset();
    subsystems_.clear();
    owned_.clear();
    g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), this), g_stack.end());
    g_current = (prev == this) ? (g_stack.empty() ? nullptr : g_stack.back()) : prev;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("no engine::Runtime exists");
    return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

Runtime* RuntimeOf(const Component* c) {
    if (c && c->gameObject()) return c->gameObject()->runtime();
    return Runtime::CurrentOrNull();
}

void Runtime::AddSubsystem(std::type_index key, std::unique_ptr<Subsystem> s) {
    subsystems_[key] = s.get();
    subsystemOrder_.emplace_back(key, std::move(s));
    std::stable_sort(subsystemOrder_.begin(), subsystemOrder_.end(),
                     [](auto& a, auto& b) { return a.second->Priority() < b.second->Priority(); });
}

// ============================================================ the frame

void Runtime::Frame(float dt) {
    g_current = this;
    inFrame_ = true;
    // 1. clock
    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * time_.timeScale;
    time_.unscaledTime += dt;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    // 2. fixed steps
    fixedAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        time_.deltaTime = time_.fixedDeltaTime;
        RunHook(Component::kFixedUpdate);
        for (auto& [k, s] : subsystemOrder_) s->OnFixedStep();
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    // 3. first-frame hooks
    RunStarts();
    // 4. Update
    RunHook(Component::kUpdate);
    // 5. tweens, delayed calls
    for (size_t i = 0; i < subsystemOrder_.size(); ++i) subsystemOrder_[i].second->OnFrame();
    // 6. LateUpdate
    RunHook(Component::kLateUpdate);
    // 7. end-of-frame destruction
    FlushDestroy();
    // 8. scene load
    if (pendingScene_ >= 0) {
        const int idx = pendingScene_;
        pendingScene_ = -1;
        LoadSceneNow(idx);
    }
    // 9. lists without destroyed entries, then the husks of earlier frames freed
    Compact();
    FreeHusks();
    inFrame_ = false;
    // 10. input flags
    input_.EndFrame();
}

void Runtime::RunStarts() {
    // Execution order first, then the order they became startable in. The
    // queue is usually in order already; sorting only when needed spares a
    // buffer each frame.
    auto before = [](Component* a, Component* b) {
        if (!a || !b) return false;
        return a->order_ < b->order_;
    };
    if (!std::is_sorted(startQueue_.begin(), startQueue_.end(), before))
        std::stable_sort(startQueue_.begin(), startQueue_.end(), before);
    // Starts queued while running Starts run in this same pass (Unity does the same
    // for objects instantiated from Start), so walk by index.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c || c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) {
            // inactive or disabled again before its first frame: it leaves the
            // queue, and Activate queues it anew once it is active and enabled
            c->startQueued_ = false;
            continue;
        }
        c->started_ = true;
        c->Start();
    }
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return !c || c->destroyed_ || c->started_ || !c->startQueued_; }),
                      startQueue_.end());
}

void Runtime::RunHook(Component::Hook hook) {
    const int which = hook == Component::kUpdate ? 0 : hook == Component::kLateUpdate ? 1 : 2;
    auto& list = hookLists_[which];
    if (hookDirty_[which]) {
        std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->seq_ < b->seq_;
        });
        hookDirty_[which] = false;
    }
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c || c->destroyed_ || !c->started_ || !c->isActiveAndEnabled()) continue;
        switch (hook) {
            case Component::kUpdate: c->Update(); break;
            case Component::kLateUpdate: c->LateUpdate(); break;
            case Component::kFixedUpdate: c->FixedUpdate(); break;
        }
    }
}

void Runtime::Pause(bool paused) {
    g_current = this;
    for (Object* o : std::vector<Object*>(objects_)) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && c->awoken_ && c->enabled_) c->OnApplicationPause(paused);
        }
    }
}

void Runtime::Quit() {
    g_current = this;
    for (Object* o : std::vector<Object*>(objects_)) {
        if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (!c->destroyed_ && c->awoken_ && c->enabled_) c->OnApplicationQuit();
        }
    }
    quitRequested_ = true;
}

// ============================================================ objects

Object* Runtime::CreateObject(std::string name) {
    auto up = std::make_unique<Object>(this, std::move(name));
    Object* o = up.get();
    o->id_ = ++nextId_;
    o->sceneHandle_ = sceneHandle_;
    owned_.push_back(std::move(up));
    objects_.push_back(o);
    liveObjects_.emplace(o->id_, o);
    byName_[o->name_].push_back(o);
    return o;
}

void Runtime::NameChanged(Object* o, const std::string& oldName) {
    auto it = byName_.find(oldName);
    if (it != byName_.end()) {
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), o), v.end());
        if (v.empty()) byName_.erase(it);
    }
    if (!o->destroyed_) {
        auto& v = byName_[o->name_];
        // keep creation order
        auto pos = std::upper_bound(v.begin(), v.end(), o, [](Object* a, Object* b) { return a->id_ < b->id_; });
        v.insert(pos, o);
    }
}

Object* Runtime::Find(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    for (Object* o : it->second)
        if (!o->destroyed_ && o->activeInHierarchy_) return o;
    return nullptr;
}

Object* Runtime::FindWithTag(const std::string& tag) const {
    for (Object* o : objects_)
        if (!o->destroyed_ && o->activeInHierarchy_ && o->tag == tag) return o;
    return nullptr;
}

Object* Runtime::LiveObject(std::uint64_t id) const {
    auto it = liveObjects_.find(id);
    return it == liveObjects_.end() ? nullptr : it->second;
}

Component* Runtime::LiveComponent(std::uint64_t seq) const {
    auto it = liveComponents_.find(seq);
    return it == liveComponents_.end() ? nullptr : it->second;
}

void Runtime::OnAttached(Component* c) {
    ++hierarchyVersion_;
    c->seq_ = ++nextSeq_;
    liveComponents_.emplace(c->seq_, c);
    for (int h = 0; h < 3; ++h) {
        if (c->hooks_ & kHooks[h]) {
            hookLists_[h].push_back(c);
            hookDirty_[h] = true;
        }
    }
    if (batchDepth_ > 0) {
        batchPending_.push_back(c);
        return;
    }
    if (c->owner_->activeInHierarchy_) Activate(c);
}

void Runtime::Activate(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (c->destroyed_) return;
    }
    if (c->enabled_ && !c->enabledCalled_ && c->owner_->activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
    if (!c->started_ && !c->startQueued_ && c->enabled_ && c->owner_->activeInHierarchy_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void Runtime::Deactivate(Component* c) {
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

void Runtime::ObjectActivityChanged(Object* o) {
    // o's activeInHierarchy just changed; run hooks for its components.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (o->activeInHierarchy_) {
            if (batchDepth_ > 0 && !c->awoken_) continue;  // the batch will do it
            Activate(c);
        } else {
            Deactivate(c);
        }
    }
}

void Runtime::EndBatch() {
    if (--batchDepth_ > 0) return;
    auto pending = std::move(batchPending_);
    batchPending_.clear();
    for (Component* c : pending)
        if (!c->destroyed_ && c->owner_->activeInHierarchy_) Activate(c);
}

void Runtime::DestroyLater(Object* obj) {
    if (!obj || obj->destroyed_ || obj->destroyPending_) return;
    if (!inFrame_) {
        DestroyNow(obj);
        return;
    }
    obj->destroyPending_ = true;
    destroyQueue_.push_back(obj);
}

void Runtime::DestroyLater(Component* c) {
    if (!c || c->destroyed_) return;
    if (!inFrame_) {
        DestroyComponent(c);
        return;
    }
    destroyComponentQueue_.push_back(c);
}

void Runtime::DestroyNow(Object* obj) {
    if (!obj || obj->destroyed_) return;
    Destroy(obj);
    Compact();
}

void Runtime::FlushDestroy() {
    // Destruction may queue more destruction; loop until quiet.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        auto comps = std::move(destroyComponentQueue_);
        destroyComponentQueue_.clear();
        for (Component* c : comps) DestroyComponent(c);
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Object* o : objs) Destroy(o);
    }
}

void Runtime::DestroyComponent(Component* c) {
    if (c->destroyed_) return;
    Deactivate(c);
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    ++hierarchyVersion_;
    liveComponents_.erase(c->seq_);
    for (auto& [k, s] : subsystemOrder_) s->OnComponentDestroyed(c);
    listsNeedCompact_ = true;
    // Destroyed alone (its object lives on): a husk until the end of the next
    // frame, then its object lets go of it (FreeHusks).
    componentHusks_.push_back({c, time_.frameCount});
}

void Runtime::Destroy(Object* o) {
    if (o->destroyed_) return;
    // Children first are detached as part of the subtree; destroy depth-first.
    std::vector<Transform*> kids = o->transform_.children();
    for (Transform* k : kids) Destroy(k->gameObject());
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        Deactivate(c);
    }
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        ++hierarchyVersion_;
        liveComponents_.erase(c->seq_);
        for (auto& [k, s] : subsystemOrder_) s->OnComponentDestroyed(c);
    }
    for (auto& [k, s] : subsystemOrder_) s->OnObjectDestroyed(o);
    o->transform_.DetachFromParent();
    ++hierarchyVersion_;
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    liveObjects_.erase(o->id_);
    o->destroyedFrame_ = time_.frameCount;
    if (husks_++ == 0) oldestHuskFrame_ = o->destroyedFrame_;
    const std::string nm = o->name_;
    NameChanged(o, nm);
    listsNeedCompact_ = true;
}

void Runtime::Compact() {
    if (!listsNeedCompact_) return;
    listsNeedCompact_ = false;
    auto deadC = [](Component* c) { return !c || c->destroyed_; };
    for (auto& l : hookLists_) l.erase(std::remove_if(l.begin(), l.end(), deadC), l.end());
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), deadC), startQueue_.end());
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](Object* o) { return o->destroyed_; }),
                   objects_.end());
}

void Runtime::FreeComponentHusks() {
    // Components destroyed alone in earlier frames leave their object's list.
    // One whose object was destroyed since goes with the object's memory.
    const long now = time_.frameCount;
    std::size_t kept = 0;
    for (const ComponentHusk& h : componentHusks_) {
        if (h.frame >= now) {
            componentHusks_[kept++] = h;
            continue;
        }
        Object* o = h.component->owner_;
        if (o->destroyed_) continue;
        auto& list = o->components_;
        list.erase(std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == h.component; }));
    }
    componentHusks_.resize(kept);
}

void Runtime::FreeHusks() {
    if (!componentHusks_.empty()) FreeComponentHusks();
    if (husks_ == 0 || oldestHuskFrame_ >= time_.frameCount) return;
    // Everything that could still walk a husk has let go of it by now: the hook
    // lists, the start queue and objects_ were compacted at the end of the frame
    // it died in (or at once, outside a frame), its transform left its parent and
    // children, and the subsystems dropped it in OnObjectDestroyed.
    const long now = time_.frameCount;
    long oldest = now;
    std::size_t kept = 0;
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [&](const std::unique_ptr<Object>& o) {
                                    if (!o->destroyed_) return false;
                                    if (o->destroyedFrame_ < now) return true;
                                    oldest = std::min(oldest, o->destroyedFrame_);
                                    ++kept;
                                    return false;
                                }),
                 owned_.end());
    husks_ = kept;
    oldestHuskFrame_ = oldest;
}

// ============================================================ scenes

void Runtime::RegisterScene(SceneEntry entry) {
    for (auto& s : scenes_)
        if (s.buildIndex == entry.buildIndex) {
            s = std::move(entry);
            return;
        }
    scenes_.push_back(std::move(entry));
}

void Runtime::LoadScene(int buildIndex) {
    if (inFrame_)
        pendingScene_ = buildIndex;
    else
        LoadSceneNow(buildIndex);
}

void Runtime::LoadScene(const std::string& name) {
    for (auto& s : scenes_)
        if (s.name == name) return LoadScene(s.buildIndex);
    throw std::invalid_argument("no scene named " + name);
}

void Runtime::UnloadScene() {
    const int handle = sceneHandle_;
    for (Object* o : std::vector<Object*>(objects_))
        if (!o->destroyed_ && !o->persistent_ && !o->transform_.parent()) Destroy(o);
    FlushDestroy();
    for (auto& [k, s] : subsystemOrder_) s->OnSceneUnloading(handle);
    Compact();
    // Components destroyed alone on objects now destroyed go with those objects.
    componentHusks_.erase(std::remove_if(componentHusks_.begin(), componentHusks_.end(),
                                         [](const ComponentHusk& h) { return h.component->owner_->destroyed_; }),
                          componentHusks_.end());
    // Free the husks of that scene; persistent objects' husks are kept.
    owned_.erase(std::remove_if(owned_.begin(), owned_.end(),
                                [&](const std::unique_ptr<Object>& o) {
                                    return o->destroyed_ && !o->persistent_;
                                }),
                 owned_.end());
    husks_ = 0;
    oldestHuskFrame_ = time_.frameCount;
    for (const auto& o : owned_)
        if (o->destroyed_) {
            if (husks_++ == 0 || o->destroyedFrame_ < oldestHuskFrame_) oldestHuskFrame_ = o->destroyedFrame_;
        }
}

void Runtime::LoadSceneNow(int buildIndex) {
    const SceneEntry* entry = nullptr;
    for (auto& s : scenes_)
        if (s.buildIndex == buildIndex) entry = &s;
    if (!entry) throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
    g_current = this;
    UnloadScene();
    ++sceneHandle_;
    activeScene_ = entry->buildIndex;
    activeSceneName_ = entry->name;
    auto build = entry->build;  // copy: the builder may register scenes
    Batch([&] { build(); });
}

// ============================================================ Object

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
    std::string old = std::move(name_);
    name_ = std::move(n);
    rt_->NameChanged(this, old);
}

Component* Object::Attach(std::unique_ptr<Component> c, unsigned hooks, int order) {
    Component* raw = c.get();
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
    if (transform_.parent() && transform_.parent()->gameObject()->persistent_) persistent_ = true;
    RefreshActive();
}

void Object::RefreshActive() {
    const Transform* p = transform_.parent();
    const bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    const bool now = activeSelf_ && parentActive && !destroyed_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        rt_->ObjectActivityChanged(this);
    }
    // children copy: hooks may re-parent
    std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids) k->gameObject()->RefreshActive();
}

// ============================================================ Component

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on || destroyed_) return;
    enabled_ = on;
    if (!owner_ || !owner_->activeInHierarchy()) return;
    if (on)
        owner_->rt_->Activate(this);
    else
        owner_->rt_->Deactivate(this);
}

// ============================================================ facades

float Time::deltaTime() { return Runtime::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(Runtime::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::fixedDeltaTime() { return Runtime::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Runtime::Current().time().timeScale; }
void Time::SetTimeScale(float s) { Runtime::Current().time().timeScale = s < 0 ? 0 : s; }
long Time::frameCount() { return Runtime::Current().time().frameCount; }

int Application::targetFrameRate() { return Runtime::Current().time().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Runtime::Current().time().targetFrameRate = fps; }
void Application::Quit() { Runtime::Current().RequestQuit(); }

void SceneManager::LoadScene(int i) { Runtime::Current().LoadScene(i); }
void SceneManager::LoadScene(const std::string& n) { Runtime::Current().LoadScene(n); }
int SceneManager::activeSceneIndex() { return Runtime::Current().activeSceneIndex(); }
const std::string& SceneManager::activeSceneName() { return Runtime::Current().activeSceneName(); }

// ---- chance ----
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(Runtime::Current().rng());
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(Runtime::Current().rng());
}
float Random::value() { return Range(0.0f, 1.0f); }
std::mt19937_64& Random::generator() { return Runtime::Current().rng(); }

SystemRandom::SystemRandom() {
    Runtime* rt = Runtime::CurrentOrNull();
    gen_.seed(rt ? rt->rng()() : 1234567u);
}
int SystemRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    std::uniform_int_distribution<int> d(0, maxExclusive - 1);
    return d(gen_);
}
int SystemRandom::Next(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

// ---- input ----
void InputState::FeedPointerDown(Vec2 p) {
    pointer = p;
    held = true;
    downThisFrame = true;
    lastPressTouch = false;  // a finger's press sets it again right after
}
void InputState::FeedPointerMove(Vec2 p) { pointer = p; }
void InputState::FeedPointerUp(Vec2 p) {
    pointer = p;
    held = false;
    upThisFrame = true;
}
namespace {
Touch* LiveTouch(std::vector<Touch>& touches, int id) {
    for (auto& t : touches)
        if (t.fingerId == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    return nullptr;
}
}  // namespace
bool InputState::FeedTouchDown(int id, Vec2 p) {
    if (LiveTouch(touches, id)) return false;
    touches.push_back({id, p, {0, 0}, TouchPhase::Began});
    if (primaryFinger < 0 && !held) {
        primaryFinger = id;
        FeedPointerDown(p);
    }
    lastPressTouch = true;
    return true;
}
bool InputState::FeedTouchMove(int id, Vec2 p) {
    Touch* t = LiveTouch(touches, id);
    if (!t) return false;
    t->deltaPosition += p - t->position;
    t->position = p;
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
    if (primaryFinger == id) FeedPointerMove(p);
    return true;
}
bool InputState::FeedTouchUp(int id, Vec2 p) {
    Touch* t = LiveTouch(touches, id);
    if (!t) return false;
    t->deltaPosition += p - t->position;
    t->position = p;
    t->phase = TouchPhase::Ended;
    if (primaryFinger == id) {
        primaryFinger = -1;
        FeedPointerUp(p);
    }
    return true;
}
void InputState::FeedKeyDown(const std::string& key) {
    keysDown.insert(key);
    keysHeld.insert(key);
}
void InputState::FeedKeyUp(const std::string& key) { keysHeld.erase(key); }
void InputState::FeedText(const std::string& utf8) { typedText += utf8; }
void InputState::EndFrame() {
    downThisFrame = false;
    upThisFrame = false;
    keysDown.clear();
    typedText.clear();
    scrollDelta = 0;
    // Touches that ended are dropped; the rest become stationary until moved.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                     return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    for (auto& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

bool Input::GetMouseButtonDown(int b) { return b == 0 && Runtime::Current().input().downThisFrame; }
bool Input::GetMouseButton(int b) { return b == 0 && Runtime::Current().input().held; }
bool Input::GetMouseButtonUp(int b) { return b == 0 && Runtime::Current().input().upThisFrame; }
Vec3 Input::mousePosition() {
    auto p = Runtime::Current().input().pointer;
    return {p.x, p.y, 0};
}
int Input::touchCount() { return static_cast<int>(Runtime::Current().input().touches.size()); }
Touch Input::GetTouch(int i) {
    auto& t = Runtime::Current().input().touches;
    if (i < 0 || i >= static_cast<int>(t.size())) return {};
    return t[static_cast<size_t>(i)];
}
bool Input::GetKeyDown(const std::string& k) { return Runtime::Current().input().keysDown.count(k) > 0; }
bool Input::GetKey(const std::string& k) { return Runtime::Current().input().keysHeld.count(k) > 0; }
float Input::mouseScrollDelta() { return Runtime::Current().input().scrollDelta; }
bool Input::lastPressWasTouch() { return Runtime::Current().input().lastPressTouch; }

int Screen::width() { return static_cast<int>(Runtime::Current().input().screen.x); }
int Screen::height() { return static_cast<int>(Runtime::Current().input().screen.y); }

}  // namespace engine
