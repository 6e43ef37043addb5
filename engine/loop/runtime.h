// Runtime: owns the objects, the scenes, the clock and the subsystems, and
// runs one frame at a time.
//
// Sections: subsystems · the frame · objects and finding · scenes.
//
// One Runtime is "current" at a time (the one most recently constructed and
// not yet destroyed); the static facades (Time, Input, Random, SceneManager,
// tweens, physics, log, …) act on it. Their bodies sit beside their headers;
// runtime.cpp holds the runtime and its frame. Tests make a fresh Runtime per
// test.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input/input.h"
#include "engine/loop/random.h"
#include "engine/loop/time.h"
#include "engine/scene/object.h"

namespace engine {

/// A part of the engine that joins the frame (physics, tweens, UI …).
/// Subsystems are created on first use through Runtime::Get<T>().
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Once per fixed step, after the FixedUpdate hooks (physics: trigger contacts).
    virtual void OnFixedStep() {}
    /// Once per frame between Update and LateUpdate (tweens, delayed calls).
    virtual void OnFrame() {}
    /// An object is being destroyed (before its memory becomes a husk).
    virtual void OnObjectDestroyed(Object* /*obj*/) {}
    /// A component is being destroyed.
    virtual void OnComponentDestroyed(Component* /*c*/) {}
    /// Every non-persistent object of a scene is about to be freed.
    virtual void OnSceneUnloading(int /*sceneHandle*/) {}
    /// Order among subsystems within a phase; lower first.
    virtual int Priority() const { return 0; }
};

struct RuntimeOptions {
    std::uint64_t seed = 12345;
    std::string dataDir;    // persistent data folder; empty: $XDG_DATA_HOME/coinstack
    std::string assetsDir;  // resources root; empty: ./assets or the build's copy
    Vec2 screen{1080, 1920};
    bool development = false;  // development build (debug objects, dev log)
    bool levelEditor = false;  // the game scene's level-editor object is active
    /// The device the game runs as: "desktop", "android" or "ios" (the scenes
    /// choose their platform components by it).
    std::string platform = "desktop";
};

/// A scene that the game can load: its build index, name and builder.
struct SceneEntry {
    int buildIndex = 0;
    std::string name;
    std::function<void()> build;  // creates the scene's objects in the current runtime
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions opts = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static Runtime* CurrentOrNull();

    const RuntimeOptions& options() const { return opts_; }
    TimeState& time() { return time_; }
    InputState& input() { return input_; }
    std::mt19937_64& rng() { return rng_; }

    // ---- subsystems ----
    template <class T>
    T& Get() {
        auto it = subsystems_.find(std::type_index(typeid(T)));
        if (it != subsystems_.end()) return *static_cast<T*>(it->second);
        auto up = std::make_unique<T>();
        T* raw = up.get();
        AddSubsystem(std::type_index(typeid(T)), std::move(up));
        return *raw;
    }

    // ---- the frame ----
    /// Runs one frame of `dt` real seconds, in this order:
    ///  1. clock: unscaled += dt, scaled += dt·timeScale, frameCount + 1
    ///  2. fixed steps while the scaled accumulator holds 0.02 s:
    ///     FixedUpdate hooks, then subsystems' OnFixedStep (trigger contacts)
    ///  3. Start of every component that has not started (created earlier)
    ///  4. Update hooks
    ///  5. subsystems' OnFrame (tweens, then delayed calls)
    ///  6. LateUpdate hooks
    ///  7. end-of-frame destruction
    ///  8. a requested scene load
    ///  9. the object and hook lists drop destroyed entries (Compact), then the
    ///     objects destroyed before this frame, and the components destroyed
    ///     alone before it, are freed (FreeHusks)
    /// 10. the input's per-frame flags are cleared
    /// Components created during steps 4–8 get Start in the next frame, before
    /// their first Update. Hook lists are walked up to the entry that was last
    /// when the walk began; entries destroyed meanwhile are skipped.
    void Frame(float dt);
    /// Application pause hooks (window lost focus, `pause` command).
    void Pause(bool paused);
    /// Application quit hooks.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    // ---- objects and finding ----
    Object* CreateObject(std::string name);
    /// First active object with this name (creation order), or nullptr.
    Object* Find(const std::string& name) const;
    /// First active object with this tag, or nullptr.
    Object* FindWithTag(const std::string& tag) const;
    /// First component of type T on an active object (creation order).
    template <class T>
    T* FindObjectOfType() const {
        for (Object* o : objects_)
            if (!o->IsDestroyed() && o->activeInHierarchy())
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Object* o : objects_)
            if (!o->IsDestroyed() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->GetComponents<T>()) out.push_back(t);
        return out;
    }
    /// Every live object, in creation order.
    const std::vector<Object*>& objects() const { return objects_; }
    void DestroyLater(Object* obj);
    void DestroyLater(Component* c);
    void DestroyNow(Object* obj);
    /// The live object with this id (Object::id()), or nullptr once it is destroyed.
    Object* LiveObject(std::uint64_t id) const;
    /// The live component with this sequence number, or nullptr once it is destroyed.
    Component* LiveComponent(std::uint64_t seq) const;
    /// Objects held in memory: the live ones and the destroyed ones not yet freed.
    std::size_t heldObjectCount() const { return owned_.size(); }
    /// Distinguishes this runtime from every other one of the process (handles).
    std::uint64_t serial() const { return serial_; }
    /// Changes whenever an object gets another parent or leaves its parent, or a
    /// component is added or destroyed: a subsystem that caches a walk of the
    /// object tree (the UI layout) rebuilds it when this moved on.
    std::uint64_t hierarchyVersion() const { return hierarchyVersion_; }

    /// Builds objects as one batch: Awake/OnEnable of everything created inside
    /// `fn` run after `fn` returns, in creation order. Returns what fn returns.
    template <class F>
    auto Batch(F&& fn) {
        ++batchDepth_;
        if constexpr (std::is_void_v<decltype(fn())>) {
            fn();
            EndBatch();
        } else {
            auto r = fn();
            EndBatch();
            return r;
        }
    }

    // ---- scenes ----
    void RegisterScene(SceneEntry entry);
    /// Loads at the end of the current frame (or at once when no frame runs).
    void LoadScene(int buildIndex);
    void LoadScene(const std::string& name);
    /// Loads at once: unloads the current scene's objects, builds the new one.
    void LoadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const { return activeSceneName_; }
    int sceneHandle() const { return sceneHandle_; }

private:
    friend class Object;
    friend class Component;
    void AddSubsystem(std::type_index key, std::unique_ptr<Subsystem> s);
    void OnAttached(Component* c);
    void Activate(Component* c);                 // Awake (once) + OnEnable
    void Deactivate(Component* c);               // OnDisable
    void ObjectActivityChanged(Object* o);       // after activeInHierarchy changed
    void EndBatch();
    void RunStarts();
    void RunHook(Component::Hook hook);
    void FlushDestroy();
    void Destroy(Object* o);
    void DestroyComponent(Component* c);
    void NameChanged(Object* o, const std::string& oldName);
    void UnloadScene();
    void Compact();
    /// Frees the destroyed objects of earlier frames. A destroyed object stays in
    /// memory (a husk: IsDestroyed() true, found by nothing) until the end of the
    /// frame after its destruction, so that whatever is still unwinding from that
    /// frame — a hook, a callback, a delayed call holding the pointer — reads it
    /// as destroyed; after that it is reached only through handles (Ref).
    void FreeHusks();
    void FreeComponentHusks();  // the components destroyed alone before this frame

    RuntimeOptions opts_;
    TimeState time_;
    InputState input_;
    std::mt19937_64 rng_;
    double fixedAccumulator_ = 0;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    std::uint64_t nextId_ = 0;
    std::uint64_t nextSeq_ = 0;
    int batchDepth_ = 0;
    std::vector<Component*> batchPending_;

    std::vector<Object*> objects_;                       // live objects, creation order
    std::vector<std::unique_ptr<Object>> owned_;         // live objects and husks
    std::unordered_map<std::uint64_t, Object*> liveObjects_;       // by id
    std::unordered_map<std::uint64_t, Component*> liveComponents_;  // by sequence number
    std::size_t husks_ = 0;        // destroyed objects still in owned_
    long oldestHuskFrame_ = 0;     // the earliest destruction frame among them
    struct ComponentHusk {
        Component* component;  // destroyed while its object lived
        long frame;            // the frame of its destruction
    };
    std::vector<ComponentHusk> componentHusks_;
    std::uint64_t serial_ = 0;
    std::uint64_t hierarchyVersion_ = 0;
    std::unordered_map<std::string, std::vector<Object*>> byName_;
    std::vector<Component*> startQueue_;
    /// The components of each hook, in kHooks order.
    static constexpr Component::Hook kHooks[] = {Component::kUpdate, Component::kLateUpdate, Component::kFixedUpdate};
    std::vector<Component*> hookLists_[3];
    bool hookDirty_[3] = {false, false, false};
    std::vector<Object*> destroyQueue_;
    std::vector<Component*> destroyComponentQueue_;
    bool listsNeedCompact_ = false;

    std::vector<std::pair<std::type_index, std::unique_ptr<Subsystem>>> subsystemOrder_;
    std::unordered_map<std::type_index, Subsystem*> subsystems_;

    std::vector<SceneEntry> scenes_;
    int activeScene_ = -1;
    std::string activeSceneName_;
    int sceneHandle_ = 1;
    int pendingScene_ = -1;
};

}  // namespace engine
