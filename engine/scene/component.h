// Component: the base of everything that lives on an Object and gets hooks.
//
// Hooks, in the order the runtime calls them (see engine/loop/runtime.h for
// the whole frame):
//   Awake            creation; once, when the object is first active. During a
//                    scene load or an Instantiate, every Awake of the batch runs
//                    after the whole batch has been built.
//   OnEnable         after Awake, and each time the component becomes active.
//   Start            first frame: once, before the component's first Update.
//   FixedUpdate      every fixed step (0.02 s of scaled time).
//   OnTriggerEnter   fixed step: a collider entered a trigger on this object.
//   Update           every frame.
//   LateUpdate       every frame, after tweens and delayed calls.
//   OnApplicationPause(bool), OnApplicationQuit   application events.
//   OnDisable        each time it stops being active, and before OnDestroy.
//   OnDestroy        once, when the component or its object is destroyed.
#pragma once

#include <cstdint>

namespace engine {

class Object;
class Transform;
class Collider;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object* gameObject() const { return owner_; }
    Transform* transform() const;

    /// Disabled components get no per-frame hooks.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// True when enabled and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Distinguishes the component from every other one of its runtime (Ref).
    std::uint64_t sequence() const { return seq_; }

    /// The per-frame hooks a class overrides, one bit each (found when it is added).
    enum Hook : unsigned { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

private:
    friend class Object;
    friend class Runtime;

    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    unsigned hooks_ = 0;
    /// Execution order: lower runs earlier within each hook phase, ties in
    /// creation order. A class sets it with `static constexpr int kExecutionOrder = N;`.
    int order_ = 0;
    std::uint64_t seq_ = 0;
};

}  // namespace engine
