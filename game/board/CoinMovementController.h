// CoinMovementController: flies the coins that arrived in a cell to their rest places.
//
// Each flight takes exactly the coins added since the last flight (AddedCoinCount),
// bottom to top, the k-th leaving after k − k·CoinMoveDelay s. A coin moves in the
// cell's local space along a lifting arc (ParabolicTransition) while it flips half a
// turn about the world z axis (FindDirection); arc and flip share start, duration and
// ease, so it lands as the flip ends. The landing of the top coin clears MyCoinsOnMove
// and, for a stacking flight, starts the refill.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine::tween {
enum class Ease;
}
class GridCell;
class Coin;

class CoinMovementController : public engine::Component {
public:
    GridCell* _myGridCell = nullptr;
    /// Coins added since the last flight began (raised by GridCell::AddMyCoinList).
    int AddedCoinCount = 0;
    engine::tween::Ease _ease{};            // ease of the arc and the flip
    engine::tween::Ease _newCoinMoveEase{};  // kept for the scene; unused
    float _heightMultiply = 1;              // kept for the scene; unused
    /// Whether the landing of the top coin starts the refill.
    bool _fillEmptySlots = false;
    /// Duration of each coin's flight (seconds).
    float _speed = 0.6f;

    void Awake() override;

    /// After startDelay s, flies the coins added so far (counted then, not now).
    void NewCoinsStartMove(bool isFillEmpty, float startDelay, float speed);

private:
    void CoinMover();
    void NiceMovement(Coin* coin, float tempY, int index, float delay);
    void CoinRotate(Coin* coin, int index, float delay);
    void CoinMoveOnComplete(int index, Coin* coin);
};

struct ParabolicTransition {
    /// start + (end − start)·clamp(t) with height·t − height·t² added to y (t unclamped):
    /// the lift peaks at height/4 for t = 0.5.
    static engine::Vec3 Parabol(engine::Vec3 start, engine::Vec3 end, float height, float t);
};

struct FindDirection {
    /// World Euler angles (degrees) that end a coin's flip toward targetPos:
    /// (0, 0, −180) when the flight heads mainly toward +x (x of the direction > 0.5),
    /// (0, 0, 180) otherwise, (1, 1, 1) for x exactly 0.5.
    static engine::Vec3 GetTargetCoinDirection(Coin* coin, engine::Vec3 targetPos);
};
