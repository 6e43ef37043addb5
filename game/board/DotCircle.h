// DotCircle: spins a ring marker (merge ring, booster ring), frame-rate independent.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

class DotCircle : public engine::Component {
public:
    float _returnSpeed = 90;                // degrees per second along rotatedirection
    engine::Vec3 rotatedirection{0, 1, 0};  // spin axis and sign (local)

    /// Rotates by rotatedirection · _returnSpeed · deltaTime about the local axes.
    void Update() override;
};
