// Physics queries: colliders on layers, ray casts and trigger volumes.
//
// Sections: rays and hits · colliders · queries · layers · the physics step.
//
// There is no simulation here: colliders only answer ray casts and overlap
// tests. A collider takes part while it is active and enabled on a live
// object; its layer is its object's `layer` (0..31).
//
// Triggers: every fixed step (after the FixedUpdate hooks) each active
// trigger collider is tested against every other active collider (triggers
// included, colliders of the same object excluded). A pair that overlaps now
// but did not at the previous step is a new contact: OnTriggerEnter(other)
// runs on the enabled components of both objects, the trigger's object first,
// in pair order (trigger registration order, then collider registration
// order). The contact lasts until the pair stops overlapping or either
// collider stops taking part (inactive, disabled, destroyed); touching again
// after that is a new contact. Callbacks may move, disable or destroy things:
// a pair whose colliders stopped taking part before its turn is skipped.
//
// Cost: a step without active triggers is one pass over the list. Otherwise
// each candidate is first rejected by its world bounds, which a collider keeps
// until its transform's world matrix or its own shape values change (a still
// coin costs a comparison), and the few that pass get the exact test. The step
// keeps its scratch lists, so a steady scene allocates nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/loop/runtime.h"
#include "engine/scene/component.h"

namespace engine {

// ============================================================ rays and hits

/// A half-line in world space. The direction is normalised by the constructor.
struct Ray {
    Vec3 origin{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Ray() = default;
    Ray(const Vec3& o, const Vec3& d);
    /// The point `d` world units along the ray.
    Vec3 GetPoint(float d) const { return origin + direction * d; }
};

/// Axis-aligned box in world space (centre and half sizes).
struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Intersects(const Bounds& o) const;
};

class Collider;
class PhysicsSystem;

/// What a ray cast hit. Empty (collider none, point zero) when nothing was hit.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0, 0, 0};   // world position of the hit
    Vec3 normal{0, 0, 0};  // world surface normal at the hit (unit length)
    float distance = 0;    // world units from the ray origin
    /// The hit collider's transform, or nullptr.
    Transform* transform() const;
};

// ============================================================ colliders

/// Base of the collider shapes. Add one to an object with AddComponent.
class Collider : public Component {
public:
    /// A trigger reports contacts (see the header comment); ray casts hit it too
    /// unless Physics::queriesHitTriggers is off.
    bool isTrigger = false;

    /// The object's layer (0..31).
    int layer() const;
    /// True while the collider takes part in queries and contacts.
    bool TakesPart() const;

    /// Ray test in world space. `ray.direction` must be unit length. On a hit
    /// within [0, maxDist] writes the distance and world point and returns true.
    virtual bool Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint) const = 0;
    /// Same, also giving the world surface normal.
    virtual bool Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint, Vec3& outNormal) const = 0;
    /// World-space axis-aligned bounds (for broad tests and drawing).
    virtual Bounds bounds() const = 0;
    /// Whether the two volumes overlap now (touching counts).
    bool Overlaps(const Collider& other) const;
    /// The closest point of the volume to `p` (p itself when inside).
    virtual Vec3 ClosestPoint(const Vec3& p) const = 0;

    void Awake() override;

    /// bounds(), kept until the transform's world matrix or the shape's own
    /// values (Shape()) change.
    const Bounds& CachedBounds() const;

protected:
    /// The shape's own values that bounds() reads besides the transform.
    using ShapeValues = std::array<float, 6>;
    virtual ShapeValues Shape() const = 0;

private:
    friend class PhysicsSystem;
    bool registered_ = false;
    mutable bool boundsCached_ = false;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable ShapeValues boundsShape_{};
    mutable Bounds cachedBounds_;
};

/// A box of `size` around `center`, both in the object's local space: it turns
/// and scales with the object's world rotation and scale.
class BoxCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};

    bool Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint) const override;
    bool Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint, Vec3& outNormal) const override;
    Bounds bounds() const override;
    Vec3 ClosestPoint(const Vec3& p) const override;

    /// The box in world space: centre, unit axes and half lengths along them.
    struct Oriented {
        Vec3 center;
        Vec3 axis[3];
        Vec3 half;
    };
    Oriented WorldBox() const;

protected:
    ShapeValues Shape() const override;
};

/// A sphere of `radius` around `center` (local space). Its world radius is
/// `radius` times the largest absolute component of the object's world scale.
class SphereCollider : public Collider {
public:
    Vec3 center{0, 0, 0};
    float radius = 0.5f;

    bool Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint) const override;
    bool Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint, Vec3& outNormal) const override;
    Bounds bounds() const override;
    Vec3 ClosestPoint(const Vec3& p) const override;

    Vec3 worldCenter() const;
    float worldRadius() const;

protected:
    ShapeValues Shape() const override;
};

// ============================================================ queries

struct Physics {
    /// Nearest hit of the ray against the colliders whose layer bit is set in
    /// `layerMask`. `ray.direction` need not be unit length (a zero direction
    /// hits nothing). Equal distances go to the collider registered first.
    /// Returns false and leaves `hit` empty when nothing is hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = INFINITY, int layerMask = ~0);
    static bool Raycast(const Ray& ray, float maxDistance = INFINITY, int layerMask = ~0);
    /// Every hit of the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY, int layerMask = ~0);
    /// Whether ray casts see trigger colliders (default true).
    /// Class-level: set by the game at start-up; tests that change it put it back.
    static inline bool queriesHitTriggers = true;
};

// ============================================================ layers

/// Layer names (0..31) and masks. The table is process-wide, like a project
/// setting: 0 "Default" and 5 "UI" are predefined; the game names its own
/// layers at start-up with SetLayerName.
struct LayerMask {
    /// Mask with the bits of the named layers; unknown names add nothing (and log a line).
    static int GetMask(std::initializer_list<std::string_view> names);
    static int GetMask(const std::vector<std::string>& names);
    /// Layer index of a name, or -1.
    static int NameToLayer(std::string_view name);
    /// Names layer `layer` (0..31); an out-of-range index is ignored with a log line.
    static void SetLayerName(int layer, std::string name);
};

// ============================================================ the physics step

/// The runtime's physics subsystem: the list of colliders and the trigger
/// contacts. Reached through Runtime::Get<PhysicsSystem>(); colliders register
/// themselves at Awake and leave when destroyed.
class PhysicsSystem : public Subsystem {
public:
    void OnFixedStep() override;
    void OnComponentDestroyed(Component* c) override;
    void OnSceneUnloading(int sceneHandle) override;
    int Priority() const override { return -100; }

    void Register(Collider* c);
    /// Colliders in registration order (including ones not taking part now).
    const std::vector<Collider*>& colliders() const { return colliders_; }
    /// Number of trigger contacts currently held.
    std::size_t contactCount() const { return contacts_.size(); }
    /// Whether the two colliders are in contact (order does not matter).
    bool InContact(const Collider* a, const Collider* b) const;

private:
    std::vector<Collider*> colliders_;
    std::vector<std::pair<Collider*, Collider*>> contacts_;  // (trigger, other) in pair order
    std::uint64_t epoch_ = 0;                                // bumped when a scene unloads
    // Scratch of the step, kept between steps so that a steady scene allocates nothing.
    std::vector<std::size_t> triggers_;                   // indices into colliders_
    std::vector<std::pair<Collider*, Collider*>> now_;    // pairs overlapping this step
    std::vector<std::pair<Collider*, Collider*>> fresh_;  // of those, the new contacts
};

}  // namespace engine
