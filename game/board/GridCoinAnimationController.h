// GridCoinAnimationController: the cell's selection burst, coin pulse and booster ring.
#pragma once

#include "engine/scene/component.h"

namespace engine {
class Object;
class ParticleSystem;
}  // namespace engine
class GridCell;

class GridCoinAnimationController : public engine::Component {
public:
    /// Booster ring over the cell; shown on the cells an armed booster may hit.
    engine::Object* JokerDotCircle = nullptr;
    GridCell* _myGridCell = nullptr;
    /// Burst played when the cell joins a path.
    engine::ParticleSystem* _selectParticle = nullptr;

    void Awake() override;

    void JokerDotCircleActivity(bool state);
    /// true: every coin pulses endlessly (1.1×, 0.2 s); false: the pulse stops.
    void SelectedImageSetActive(bool state);
    /// Restarts the burst in the colour of the cell's coins.
    void PlaySelectParticle();
};
