// Value wrappers stored in the save record: Vector3DataType, QuaternionDataType
// and Vector2DataType. Plain records (not BaseData): components only.
#pragma once

#include "engine/core/math.h"

// The defaulted comparison is exact and goes component by component, with no tolerance; a NaN
// component makes a value unequal even to itself.
struct Vector3DataType {
    float X = 0, Y = 0, Z = 0;
    Vector3DataType() = default;
    Vector3DataType(float x, float y, float z) : X(x), Y(y), Z(z) {}
    // Explicit, so an engine vector becomes a stored value only where the code spells it out.
    explicit Vector3DataType(const engine::Vec3& v) : X(v.x), Y(v.y), Z(v.z) {}
    engine::Vec3 GetVector3() const { return {X, Y, Z}; }
    bool operator==(const Vector3DataType&) const = default;
};

// The default is all zeros, not the identity rotation, which would need W = 1.
struct QuaternionDataType {
    float X = 0, Y = 0, Z = 0, W = 0;
    QuaternionDataType() = default;
    QuaternionDataType(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    bool operator==(const QuaternionDataType&) const = default;
};

struct Vector2DataType {
    float X = 0, Y = 0;
    Vector2DataType() = default;
    Vector2DataType(float x, float y) : X(x), Y(y) {}
    engine::Vec2 GetVector2() const { return {X, Y}; }
    bool operator==(const Vector2DataType&) const = default;
};
