// Transform: parent/children hierarchy and local/world pose of an Object.
//
// Local values are stored; the world matrix (and its inverse) is cached and
// computed from the parent chain when first asked for after a change: every
// change of a local value or of the parent marks the transform and all its
// descendants stale (a stale transform's descendants are always stale too, so
// marking stops at the first one already stale). Re-parenting with worldPositionStays keeps the world pose. Euler
// angles are degrees, applied z, then x, then y (see engine/core/math.h).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object* gameObject() const { return owner_; }

    // --- hierarchy ---
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world position, rotation and scale are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
    /// Direct child by object name, or a "a/b/c" path of names; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;
    Transform* root();

    // --- local pose ---
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        MarkWorldStale();
    }
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) {
        localRotation_ = q;
        MarkWorldStale();
    }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        MarkWorldStale();
    }
    Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(const Vec3& e) { SetLocalRotation(QuatFromEuler(e)); }

    // --- world pose ---
    Vec3 position() const;
    void SetPosition(const Vec3& worldPos);
    Quat rotation() const;
    void SetRotation(const Quat& worldRot);
    Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
    /// World scale as the product of local scales (no shear).
    Vec3 lossyScale() const;

    Mat4 localMatrix() const;
    /// The cached world matrix (recomputed after a change of this transform or an ancestor).
    const Mat4& localToWorldMatrix() const;
    const Mat4& worldToLocalMatrix() const;
    /// Changes (and only then) each time the world matrix is worked out anew,
    /// which it is after a change of this transform or an ancestor: a cache
    /// built from localToWorldMatrix() holds while this reads the same.
    std::uint64_t worldVersion() const {
        localToWorldMatrix();
        return worldVersion_;
    }
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;

    /// Rotates by Euler angles (degrees) about the local axes.
    void Rotate(const Vec3& eulerDegrees);

private:
    friend class Object;
    friend class Runtime;
    void DetachFromParent();
    /// This transform and its descendants must recompute their world matrix.
    void MarkWorldStale();

    Object* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable Mat4 world_{1.0f}, worldInverse_{1.0f};
    mutable bool worldStale_ = true, inverseStale_ = true;
    mutable std::uint64_t worldVersion_ = 0;  // counts the recomputations
};

}  // namespace engine
