/*
 * Keeps parent links and poses, storing local values and working out world matrices on demand.
 * Setters mark the subtree stale; the next localToWorldMatrix call climbs the parent chain as far
 * as matrices are stale, and point conversion and the inverse build on the result. World rotation
 * and scale skip the matrix and multiply local values up the chain. World setters convert through
 * the parent and store local values.
 */
#include "engine/scene/transform.h"

#include <algorithm>

#include "engine/scene/object.h"

namespace engine {

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    MarkWorldStale();
}

void Transform::MarkWorldStale() {
    if (worldStale_) return;  // its descendants are stale already
    worldStale_ = inverseStale_ = true;
    for (Transform* c : children_) c->MarkWorldStale();
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    if (owner_ && owner_->IsDestroyed()) return;
    Vec3 wp{}, ws{};
    Quat wr{};
    if (worldPositionStays) {
        // The world pose has to be read while the old parent is still linked.
        wp = position();
        wr = rotation();
        ws = lossyScale();
    }
    DetachFromParent();
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(this);
    }
    // DetachFromParent returns early for a root, so a root that gains a parent is marked stale
    // only here.
    MarkWorldStale();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 6 under a parent of scale 2 gives local scale 3. On an axis where the parent
        // scale is 0 the world value is stored as it is, which avoids a division by zero.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                           ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    // Comes last because it can set off activity changes, whose hooks then see the new parent and
    // the final pose.
    if (owner_) owner_->OnParentChanged();
}

// Takes one name per turn: "a/b" looks for "a" among the direct children, then for "b" among that
// child's. The first match is final, so a later sibling of the same name is not tried. An empty
// path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_) {
            if (c->owner_ && c->owner_->name() == head) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

Mat4 Transform::localMatrix() const {
    Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
    m *= glm::mat4_cast(localRotation_);
    m = glm::scale(m, localScale_);
    return m;
}

const Mat4& Transform::localToWorldMatrix() const {
    if (worldStale_) {
        world_ = parent_ ? parent_->localToWorldMatrix() * localMatrix() : localMatrix();
        worldStale_ = false;
        ++worldVersion_;
        // The inverse is left to worldToLocalMatrix, so callers that need only the world matrix do
        // not pay for it.
        inverseStale_ = true;
    }
    return world_;
}

const Mat4& Transform::worldToLocalMatrix() const {
    const Mat4& world = localToWorldMatrix();
    if (inverseStale_) {
        worldInverse_ = glm::inverse(world);
        inverseStale_ = false;
    }
    return worldInverse_;
}

Vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

void Transform::SetPosition(const Vec3& wp) { SetLocalPosition(parent_ ? parent_->InverseTransformPoint(wp) : wp); }

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

void Transform::SetRotation(const Quat& wr) {
    SetLocalRotation(parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * wr) : wr);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::Rotate(const Vec3& e) { SetLocalRotation(glm::normalize(localRotation_ * QuatFromEuler(e))); }

}  // namespace engine
