// Physics queries and trigger contacts.
//
// Sections: rays · box · sphere · overlap tests · queries · layers · the step.
#include "engine/physics/physics.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "engine/storage/log.h"
#include "engine/scene/object.h"

namespace engine {

namespace {
// Gives the static queries their way to the collider list. It is null when no runtime exists, and
// the queries then report no hit; otherwise Get creates the system on first use.
PhysicsSystem* CurrentPhysics() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->Get<PhysicsSystem>() : nullptr;
}
}  // namespace

// ============================================================ rays

Ray::Ray(const Vec3& o, const Vec3& d) : origin(o), direction(d) {
    // A zero direction stays zero instead of dividing by zero. The queries test for that and
    // return no hit.
    const float len = glm::length(d);
    direction = len > 0 ? d / len : Vec3(0, 0, 0);
}

// Touching boxes count as intersecting: centres 2 apart on x with extents 1 and 1 give 2 <= 2.
bool Bounds::Intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(center - o.center);
    const Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

int Collider::layer() const { return gameObject() ? gameObject()->layer : 0; }

bool Collider::TakesPart() const { return isActiveAndEnabled(); }

// Registration happens at Awake, not at enabling, so a disabled collider stays in the list and
// each query or step has to filter it with TakesPart.
void Collider::Awake() {
    if (gameObject()) gameObject()->runtime()->Get<PhysicsSystem>().Register(this);
}

const Bounds& Collider::CachedBounds() const {
    // bounds() reads the transform's cached world matrix and the shape's own
    // values; while neither changed it gives the same bits again.
    const std::uint64_t version = transform()->worldVersion();
    const ShapeValues shape = Shape();
    // The comparison is bitwise, so 0 against -0 merely costs a recomputation and cannot leave a
    // stale box.
    if (!boundsCached_ || version != boundsVersion_ || std::memcmp(&shape, &boundsShape_, sizeof shape) != 0) {
        cachedBounds_ = bounds();
        boundsVersion_ = version;
        boundsShape_ = shape;
        boundsCached_ = true;
    }
    return cachedBounds_;
}

// Shape must list every value of the collider's own that bounds() reads. One left out could change
// without refreshing the cached box. The sphere fills its unused places with zeros so that all six
// compare equal.
Collider::ShapeValues BoxCollider::Shape() const { return {center.x, center.y, center.z, size.x, size.y, size.z}; }
Collider::ShapeValues SphereCollider::Shape() const { return {center.x, center.y, center.z, radius, 0, 0}; }

// ============================================================ box

BoxCollider::Oriented BoxCollider::WorldBox() const {
    const Mat4 m = transform()->localToWorldMatrix();
    Oriented b;
    b.center = Vec3(m * Vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        // A matrix column is the world image of a local axis: its direction is the box axis and
        // its length is the scale. Size 4 at scale 0.5 gives a half extent of 4 * 0.5 * 0.5 = 1.
        const Vec3 col(m[i]);
        const float len = glm::length(col);
        // An axis scaled to zero has no direction, so a unit axis stands in; its half extent is
        // still 0 because len is 0.
        b.axis[i] = len > 0 ? col / len : Vec3(i == 0, i == 1, i == 2);
        b.half[i] = std::fabs(size[i]) * 0.5f * len;
    }
    return b;
}

bool BoxCollider::Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint) const {
    Vec3 n;
    return Raycast(ray, maxDist, outDist, outPoint, n);
}

bool BoxCollider::Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint, Vec3& outNormal) const {
    // Work in the box's local space: the inverse matrix takes the world ray to a
    // local ray whose parameter is still the world distance (the map is affine).
    const Mat4 m = transform()->localToWorldMatrix();
    // A box flattened by a zero scale has no inverse matrix, so it cannot be hit.
    if (std::fabs(glm::determinant(m)) < 1e-12f) return false;
    const Mat4 inv = glm::inverse(m);
    const Vec3 o(inv * Vec4(ray.origin, 1.0f));
    // With w = 0 the translation does not affect the direction. It must not be normalised here: at
    // scale 2 a face 10 units away is 5 local units away, d has length 0.5, and 5 / 0.5 gives back
    // the world distance 10.
    const Vec3 d(inv * Vec4(ray.direction, 0.0f));
    const Vec3 half = glm::abs(size) * 0.5f;
    const Vec3 lo = center - half, hi = center + half;
    // Each axis bounds the ray between two parallel faces. tmin keeps the latest entry and tmax
    // the earliest exit. From z = -5 along +z, a box of half size 1 gives 4 and 6, so the hit is
    // at 4.
    float tmin = -std::numeric_limits<float>::infinity();
    float tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by nearly zero. It is either between
        // them for its whole length or misses the box.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float t1 = (lo[i] - o[i]) / d[i];
        float t2 = (hi[i] - o[i]) / d[i];
        float s = -1;  // entering through the low face
        // A ray travelling towards negative values meets the high face first, so the normal points
        // the positive way.
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        // The ray leaves one pair of faces before it enters another, so it passes beside the box.
        if (tmin > tmax) return false;
    }
    // A ray that starts inside the box does not hit it (only entering counts).
    if (axis < 0 || tmin < 0 || tmin > maxDist) return false;
    outDist = tmin;
    outPoint = ray.GetPoint(tmin);
    Vec3 ln(0, 0, 0);
    ln[axis] = sign;
    // The inverse transpose keeps the normal perpendicular to its face under uneven scaling, where
    // the plain matrix would tilt it. The result must be normalised again.
    const Vec3 wn = Vec3(glm::transpose(inv) * Vec4(ln, 0.0f));
    const float len = glm::length(wn);
    outNormal = len > 0 ? wn / len : ln;
    return true;
}

Bounds BoxCollider::bounds() const {
    const Oriented b = WorldBox();
    Bounds out;
    out.center = b.center;
    // Projects the three half axes on each world axis. A box with halves 1, 1 turned 45 degrees
    // about z reaches 0.707 + 0.707 = 1.414 along x.
    for (int j = 0; j < 3; ++j)
        out.extents[j] = std::fabs(b.axis[0][j]) * b.half[0] + std::fabs(b.axis[1][j]) * b.half[1] +
                         std::fabs(b.axis[2][j]) * b.half[2];
    return out;
}

Vec3 BoxCollider::ClosestPoint(const Vec3& p) const {
    const Oriented b = WorldBox();
    const Vec3 d = p - b.center;
    Vec3 q = b.center;
    // Clamps the offset along each box axis, so an offset of 5 with half extent 1 contributes 1.
    for (int i = 0; i < 3; ++i) q += glm::clamp(glm::dot(d, b.axis[i]), -b.half[i], b.half[i]) * b.axis[i];
    return q;
}

// ============================================================ sphere

Vec3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center); }

// The largest axis scale is used so that the shape stays a sphere: radius 0.5 at scale (1, 2, 3)
// gives 1.5.
float SphereCollider::worldRadius() const {
    const Vec3 s = glm::abs(transform()->lossyScale());
    return std::fabs(radius) * std::max({s.x, s.y, s.z});
}

bool SphereCollider::Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint) const {
    Vec3 n;
    return Raycast(ray, maxDist, outDist, outPoint, n);
}

bool SphereCollider::Raycast(const Ray& ray, float maxDist, float& outDist, Vec3& outPoint, Vec3& outNormal) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const Vec3 oc = ray.origin - c;
    // Solves |oc + t * direction| = r for t, relying on a unit direction to drop the leading
    // coefficient. With oc = (0, 0, -5), direction +z and r = 1: b = -5, cc = 24, disc = 1, so the
    // nearer root is t = 4.
    const float b = glm::dot(oc, ray.direction);
    const float cc = glm::dot(oc, oc) - r * r;
    if (cc < 0) return false;  // starts inside: no hit, as with boxes
    if (b > 0) return false;   // pointing away
    const float disc = b * b - cc;
    if (disc < 0) return false;
    const float t = -b - std::sqrt(disc);
    if (t < 0 || t > maxDist) return false;
    outDist = t;
    outPoint = ray.GetPoint(t);
    // A sphere of radius 0 has no surface direction, so the normal faces back along the ray.
    outNormal = r > 0 ? (outPoint - c) / r : -ray.direction;
    return true;
}

Bounds SphereCollider::bounds() const {
    const float r = worldRadius();
    return {worldCenter(), Vec3(r, r, r)};
}

Vec3 SphereCollider::ClosestPoint(const Vec3& p) const {
    const Vec3 c = worldCenter();
    const float r = worldRadius();
    const Vec3 d = p - c;
    const float len = glm::length(d);
    // A point inside is its own closest point. This return also covers len = 0, which would divide
    // by zero below.
    if (len <= r) return p;
    return c + d * (r / len);
}

// ============================================================ overlap tests

namespace {

bool BoxBox(const BoxCollider::Oriented& A, const BoxCollider::Oriented& B) {
    // Separating-axis test over the 15 candidate axes.
    const Vec3 T = B.center - A.center;
    auto separated = [&](const Vec3& L) {
        const float l2 = glm::dot(L, L);
        // The cross product of parallel edges is nearly zero and could not separate anything
        // reliably.
        if (l2 < 1e-10f) return false;  // parallel edges: covered by the face axes
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += A.half[i] * std::fabs(glm::dot(A.axis[i], L));
            rb += B.half[i] * std::fabs(glm::dot(B.axis[i], L));
        }
        // L is not unit length, so the tolerance is scaled by its length. Boxes that just touch
        // count as overlapping.
        return std::fabs(glm::dot(T, L)) > ra + rb + 1e-6f * std::sqrt(l2);
    };
    // One separating axis is enough to prove a gap, so the six face axes go first and the nine
    // edge pairs follow only if those all fail.
    for (int i = 0; i < 3; ++i)
        if (separated(A.axis[i]) || separated(B.axis[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(A.axis[i], B.axis[j]))) return false;
    return true;
}

}  // namespace

bool Collider::Overlaps(const Collider& other) const {
    auto* sa = dynamic_cast<const SphereCollider*>(this);
    auto* sb = dynamic_cast<const SphereCollider*>(&other);
    auto* ba = dynamic_cast<const BoxCollider*>(this);
    auto* bb = dynamic_cast<const BoxCollider*>(&other);
    if (sa && sb) {
        const float r = sa->worldRadius() + sb->worldRadius();
        const Vec3 d = sa->worldCenter() - sb->worldCenter();
        return glm::dot(d, d) <= r * r;
    }
    if (ba && bb) return BoxBox(ba->WorldBox(), bb->WorldBox());
    // A sphere against anything else: the other's closest point to its centre.
    const SphereCollider* s = sa ? sa : sb;
    const Collider* o = sa ? &other : this;
    if (s) {
        const Vec3 c = s->worldCenter();
        const Vec3 q = o->ClosestPoint(c);
        const float r = s->worldRadius();
        // A centre inside the other shape is its own closest point, giving distance 0 and an
        // overlap even when no surfaces cross.
        return glm::dot(q - c, q - c) <= r * r + 1e-9f;
    }
    // Reached when neither collider is a sphere and they are not both boxes; the world bounds then
    // decide.
    return bounds().Intersects(other.bounds());
}

// ============================================================ queries

bool Physics::Raycast(const Ray& rayIn, RaycastHit& hit, float maxDistance, int layerMask) {
    // Clears what the caller passed in, so a miss leaves no earlier hit behind.
    hit = RaycastHit{};
    PhysicsSystem* ps = CurrentPhysics();
    const Ray ray(rayIn.origin, rayIn.direction);  // normalised copy
    // Written as a negated >= so that a NaN distance is refused along with negative ones.
    if (!ps || glm::dot(ray.direction, ray.direction) == 0 || !(maxDistance >= 0)) return false;
    bool any = false;
    float best = maxDistance;
    for (Collider* c : ps->colliders()) {
        // Layer 5 is tested against bit 32 of the mask. The & 31 keeps the shift within the width
        // of an int.
        if (!c->TakesPart() || !(layerMask & (1 << (c->layer() & 31)))) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        float d;
        Vec3 p, n;
        // Passing best as the range lets each shape reject anything farther than the nearest hit
        // so far.
        if (!c->Raycast(ray, best, d, p, n)) continue;
        // The shapes accept a distance equal to the range, so ties do arrive here. Without the any
        // test, a first hit exactly at maxDistance would be dropped.
        if (any && d >= best) continue;  // ties keep the earlier collider
        any = true;
        best = d;
        hit.collider = c;
        hit.point = p;
        hit.normal = n;
        hit.distance = d;
    }
    return any;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    RaycastHit h;
    return Raycast(ray, h, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& rayIn, float maxDistance, int layerMask) {
    std::vector<RaycastHit> out;
    PhysicsSystem* ps = CurrentPhysics();
    const Ray ray(rayIn.origin, rayIn.direction);
    if (!ps || glm::dot(ray.direction, ray.direction) == 0 || !(maxDistance >= 0)) return out;
    for (Collider* c : ps->colliders()) {
        if (!c->TakesPart() || !(layerMask & (1 << (c->layer() & 31)))) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        RaycastHit h;
        // The range stays at maxDistance here, since farther colliders are wanted too; each
        // collider adds at most one hit.
        if (!c->Raycast(ray, maxDistance, h.distance, h.point, h.normal)) continue;
        h.collider = c;
        out.push_back(h);
    }
    // The stable sort keeps hits at equal distance in registration order.
    std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return out;
}

// ============================================================ layers

namespace {
std::array<std::string, 32>& LayerNames() {
    // The table is built on first use and belongs to the process, so names set under one runtime
    // remain for the next.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[5] = "UI";
        return n;
    }();
    return names;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& n = LayerNames();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer < 0 || layer > 31) {
        Debug::LogWarning("LayerMask: layer index " + std::to_string(layer) + " is outside 0..31; name \"" + name +
                     "\" ignored");
        return;
    }
    LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

// Combines one bit per name: "Default" and "UI" give 1 | 32 = 33. An unknown name is logged and
// adds nothing.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view nm : names) {
        const int l = NameToLayer(nm);
        if (l < 0)
            Debug::LogWarning("LayerMask: no layer named \"" + std::string(nm) + "\"");
        else
            mask |= 1 << l;
    }
    return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    int mask = 0;
    for (const std::string& nm : names) mask |= GetMask({std::string_view(nm)});
    return mask;
}

// ============================================================ the step

void PhysicsSystem::Register(Collider* c) {
    // The flag keeps a collider from being listed twice, which would produce duplicate pairs in
    // the step.
    if (!c || c->registered_) return;
    c->registered_ = true;
    colliders_.push_back(c);
}

void PhysicsSystem::OnComponentDestroyed(Component* comp) {
    auto* c = dynamic_cast<Collider*>(comp);
    if (!c || !c->registered_) return;
    // The list and the contacts hold raw pointers, so both must drop the collider before it is
    // freed. Erasing with remove keeps the others in registration order, on which ties and trigger
    // pairs depend.
    c->registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
    contacts_.erase(std::remove_if(contacts_.begin(), contacts_.end(),
                                   [c](const auto& p) { return p.first == c || p.second == c; }),
                    contacts_.end());
}

void PhysicsSystem::OnSceneUnloading(int) {
    // Every collider of the scene has been destroyed by now; the rest (persistent
    // objects) keep their contacts. Any dispatch in progress must stop.
    ++epoch_;
}

bool PhysicsSystem::InContact(const Collider* a, const Collider* b) const {
    // Both orders are checked because a pair can switch sides between steps, for instance when the
    // second collider becomes a trigger too and has the lower index.
    for (const auto& p : contacts_)
        if ((p.first == a && p.second == b) || (p.first == b && p.second == a)) return true;
    return false;
}

namespace {
void SendEnter(Object* obj, Collider* other) {
    // Index walk: a callback may add components; those join at the next contact.
    const size_t n = obj->components().size();
    // n leaves out components added during the walk, while the live size guards against the list
    // shrinking under it.
    for (size_t i = 0; i < n && i < obj->components().size(); ++i) {
        Component* c = obj->components()[i].get();
        // An earlier callback in this walk may have destroyed or disabled this component.
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        c->OnTriggerEnter(other);
    }
}
}  // namespace

void PhysicsSystem::OnFixedStep() {
    // 1. Pairs overlapping now, in trigger order then collider order. Nothing
    //    runs user code here, so the cached bounds hold for the whole pass.
    triggers_.clear();
    now_.clear();
    // Stores indices rather than pointers because the order of two triggers decides which one
    // reports their pair.
    for (std::size_t i = 0; i < colliders_.size(); ++i)
        if (colliders_[i]->isTrigger && colliders_[i]->TakesPart()) triggers_.push_back(i);
    for (const std::size_t i : triggers_) {
        Collider* t = colliders_[i];
        const Bounds tb = t->bounds();
        for (std::size_t j = 0; j < colliders_.size(); ++j) {
            Collider* o = colliders_[j];
            // Colliders on the same object do not trigger each other.
            if (o == t || o->gameObject() == t->gameObject()) continue;
            if (o->isTrigger && j < i) continue;  // this trigger pair was taken from the other side
            if (!o->TakesPart()) continue;
            // The cheap box test comes first and spares most distant pairs the exact one.
            if (!tb.Intersects(o->CachedBounds()) || !t->Overlaps(*o)) continue;
            now_.emplace_back(t, o);
        }
    }
    // 2. New contacts get the callbacks; the held set becomes what overlaps now.
    fresh_.clear();
    // A pair already held gets no second callback; it must first be absent for a step.
    for (const auto& p : now_)
        if (!InContact(p.first, p.second)) fresh_.push_back(p);
    // Swapped before any callback runs, so that a collider destroyed in one is removed from the
    // current contacts.
    contacts_.swap(now_);
    // Callbacks may destroy colliders (which edits contacts_) but never start a
    // step, so walking fresh_ by index is safe.
    const std::uint64_t epoch = epoch_;
    for (std::size_t k = 0; k < fresh_.size(); ++k) {
        const auto [t, o] = fresh_[k];
        // A callback may have unloaded the scene, and the remaining pairs then belong to a
        // finished dispatch.
        if (epoch != epoch_) return;
        if (!t->TakesPart() || !o->TakesPart()) {
            // Gone before its turn: not a contact (a later step may start it).
            contacts_.erase(std::remove(contacts_.begin(), contacts_.end(), std::make_pair(t, o)), contacts_.end());
            continue;
        }
        SendEnter(t->gameObject(), o);
        // Checked again because the callbacks just sent may have unloaded the scene, before o is
        // used.
        if (epoch != epoch_) return;
        // The trigger's object hears first, and its callbacks may have disabled or destroyed o,
        // which then gets no message.
        if (o->TakesPart()) SendEnter(o->gameObject(), t);
    }
}

}  // namespace engine
