/*
 * Tracks the living runtimes and drives a runtime's frame, object lifetimes and scene changes.
 * Components enter through OnAttached, which lists them for their hooks and passes them to
 * Activate, at once or when the outermost batch ends; the start queue then leads to RunStarts, and
 * RunHook calls only started components. Destruction requested during a frame waits in queues
 * until FlushDestroy runs the hooks and marks the targets destroyed. Compact then drops them from
 * the lists before FreeHusks releases memory, an order that matters because those lists hold plain
 * pointers into what owned_ keeps alive.
 */
#include "engine/loop/runtime.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

namespace engine {

namespace {
Runtime* g_current = nullptr;
std::vector<Runtime*> g_stack;  // runtimes alive, innermost last
// Incremented before use, so the first runtime gets serial 1 and 0 never names a runtime.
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
    // The hooks and subsystem destructors below may use the static facades, which must reach this
    // runtime even if another one was current.
    g_current = this;
    // Destroys roots only, since Destroy takes the children along. The loop walks a copy because
    // hooks may create objects and so change objects_.
    for (Object* o : std::vector<Object*>(objects_))
        if (!o->IsDestroyed() && !o->transform()->parent()) Destroy(o);
    // Subsystems go before owned_ is cleared, so a subsystem's destructor still finds the
    // destroyed objects in memory.
    for (auto it = subsystemOrder_.rbegin(); it != subsystemOrder_.rend(); ++it) it->second.reset();
    subsystems_.clear();
    owned_.clear();
    g_stack.erase(std::remove(g_stack.begin(), g_stack.end(), this), g_stack.end());
    // If this runtime was current, the innermost one still alive takes over; otherwise the
    // previously current one stays. With A, then B constructed, destroying B makes A current
    // again.
    g_current = (prev == this) ? (g_stack.empty() ? nullptr : g_stack.back()) : prev;
}

Runtime& Runtime::Current() {
    if (!g_current) throw std::logic_error("no engine::Runtime exists");
    return *g_current;
}
Runtime* Runtime::CurrentOrNull() { return g_current; }

void Runtime::AddSubsystem(std::type_index key, std::unique_ptr<Subsystem> s) {
    subsystems_[key] = s.get();
    subsystemOrder_.emplace_back(key, std::move(s));
    // Stable, so subsystems of equal priority keep their order of creation. The raw pointers in
    // subsystems_ stay valid because sorting moves only the owning pointers.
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
    // The accumulator carries the remainder over: with a step of 0.02, a scaled delta of 0.05 runs
    // two steps and leaves 0.01. The small tolerance keeps rounding from delaying a step that is
    // due.
    while (fixedAccumulator_ + 1e-7 >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.inFixedStep = true;
        // FixedUpdate code reads the step length through deltaTime; the frame's own delta is put
        // back after each step, so Update sees the right value.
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
        // Cleared before loading, because inFrame_ is still true: a LoadScene call from the new
        // scene's builder or Awake sets it again and is served at the end of the next frame.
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
        // A component can be destroyed, or even queued a second time, while it waits here;
        // started_ makes sure that Start runs once.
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
    // These indices must match the order of kHooks, by which OnAttached fills the lists.
    const int which = hook == Component::kUpdate ? 0 : hook == Component::kLateUpdate ? 1 : 2;
    auto& list = hookLists_[which];
    if (hookDirty_[which]) {
        // Sequence numbers rise with each attachment, so components of equal order run in the
        // order they were attached.
        std::stable_sort(list.begin(), list.end(), [](Component* a, Component* b) {
            if (a->order_ != b->order_) return a->order_ < b->order_;
            return a->seq_ < b->seq_;
        });
        hookDirty_[which] = false;
    }
    // Components attached by a hook land behind n and wait for the next walk. The current size is
    // checked too, since a hook calling DestroyNow compacts this list during the walk.
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        // Fixed steps come before RunStarts in a frame, so a component's first FixedUpdate falls
        // in a later frame than its Start.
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
    // Hooks may create or destroy objects, so a copy is walked and each entry is checked again
    // when reached. Components are walked by index because a hook may add one to its own object.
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
    // Set only after the hooks, so quitRequested() does not yet report this call while
    // OnApplicationQuit runs.
    quitRequested_ = true;
}

// ============================================================ objects

Object* Runtime::CreateObject(std::string name) {
    auto up = std::make_unique<Object>(this, std::move(name));
    Object* o = up.get();
    // Ids only grow, so ascending ids mean creation order; NameChanged relies on this when it
    // sorts a renamed object in.
    o->id_ = ++nextId_;
    o->sceneHandle_ = sceneHandle_;
    owned_.push_back(std::move(up));
    objects_.push_back(o);
    liveObjects_.emplace(o->id_, o);
    byName_[o->name_].push_back(o);
    return o;
}

// Moves an object between name lists. Destroy also calls it with destroyed_ already set, and then
// it only removes the object.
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
        // An object with id 7 renamed into a list of ids 2, 5 and 9 goes before 9, so Find still
        // returns the earliest created active one.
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

// Destroy erases the id at once, so handles get nullptr even while the destroyed object is still
// in memory.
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
    // Inactive components are listed as well; RunHook filters them on each walk, so switching
    // activity never has to touch these lists.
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
    // On an inactive object nothing runs yet, not even Awake; ObjectActivityChanged calls Activate
    // once the object becomes active.
    if (c->owner_->activeInHierarchy_) Activate(c);
}

// Can be called repeatedly: the flags let through only the steps still due. Each flag is set
// before its hook runs, so a hook that leads back here does not run twice. A disabled component
// gets Awake, but neither OnEnable nor a place in the start queue.
void Runtime::Activate(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have destroyed its own component, which must then not be enabled or queued.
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
    // enabledCalled_ pairs the hooks: OnDisable runs only after an OnEnable, and once for each.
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
    // Only the outermost batch activates anything; ending an inner one just lowers the depth.
    if (--batchDepth_ > 0) return;
    // Moved out first, because an Awake may open a batch of its own and fill batchPending_ again.
    // Components attached by these hooks outside such a batch are activated at once, as the depth
    // is already 0.
    auto pending = std::move(batchPending_);
    batchPending_.clear();
    for (Component* c : pending)
        if (!c->destroyed_ && c->owner_->activeInHierarchy_) Activate(c);
}

void Runtime::DestroyLater(Object* obj) {
    if (!obj || obj->destroyed_ || obj->destroyPending_) return;
    // Between frames no flush is coming, so the destruction happens immediately.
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
    // No pending flag is needed: a component queued twice is skipped the second time by
    // DestroyComponent.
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
        // Taking the queue out leaves an empty one for requests made by the hooks, which the next
        // round handles.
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
    // A component that never had Awake gets no OnDestroy either.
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
    // The children are walked in a copy, since each one detaches itself from this transform when
    // destroyed.
    for (Transform* k : kids) Destroy(k->gameObject());
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        Deactivate(c);
    }
    // A second pass, so every component of the object has had OnDisable before the first OnDestroy
    // runs.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (c->destroyed_) continue;
        if (c->awoken_) c->OnDestroy();
        c->destroyed_ = true;
        ++hierarchyVersion_;
        liveComponents_.erase(c->seq_);
        for (auto& [k, s] : subsystemOrder_) s->OnComponentDestroyed(c);
    }
    // Subsystems are told while the object is still attached to its parent and not yet marked
    // destroyed.
    for (auto& [k, s] : subsystemOrder_) s->OnObjectDestroyed(o);
    o->transform_.DetachFromParent();
    ++hierarchyVersion_;
    o->destroyed_ = true;
    o->activeInHierarchy_ = false;
    liveObjects_.erase(o->id_);
    o->destroyedFrame_ = time_.frameCount;
    // Only the first husk sets the frame; later ones die in the same frame or a later one, so the
    // minimum holds.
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
        // A component destroyed in frame 7 is kept at the end of frame 7 and released at the end
        // of frame 8. Kept entries move to the front of the same vector.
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
    // Must run before objects are freed below, because it reads each component's owner, and both
    // live in the object's memory.
    if (!componentHusks_.empty()) FreeComponentHusks();
    // Skips the scan of owned_ when even the oldest husk died in this frame.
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
            // Build indices stay unique: registering one again replaces the earlier entry.
            s = std::move(entry);
            return;
        }
    scenes_.push_back(std::move(entry));
}

void Runtime::LoadScene(int buildIndex) {
    // One slot holds the request, so the last call in a frame wins. An unknown index then throws
    // from Frame, not from here.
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

// Frees the scene's non-persistent objects at once, without the extra frame that FreeHusks grants,
// so plain pointers to them must not be used afterwards.
void Runtime::UnloadScene() {
    const int handle = sceneHandle_;
    for (Object* o : std::vector<Object*>(objects_))
        if (!o->destroyed_ && !o->persistent_ && !o->transform_.parent()) Destroy(o);
    // Hooks run by the destruction above may have queued more during a frame; it has to finish
    // before the memory goes.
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
    // Counted afresh, since destroyed persistent objects may remain in owned_ for FreeHusks to
    // release.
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
    // Checked before anything is unloaded, so an unknown index leaves the current scene intact.
    if (!entry) throw std::invalid_argument("no scene with build index " + std::to_string(buildIndex));
    g_current = this;
    UnloadScene();
    // Raised before building, so CreateObject stamps the new objects with the new handle.
    ++sceneHandle_;
    activeScene_ = entry->buildIndex;
    activeSceneName_ = entry->name;
    auto build = entry->build;  // copy: the builder may register scenes
    // Batching delays each Awake until the builder has returned, so it can find objects that were
    // created after its own.
    Batch([&] { build(); });
}

}  // namespace engine
