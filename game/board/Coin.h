// Coin: one pooled coin with its value, look and small animations.
//
// The coin object carries the collider on the coin layer; its child `_coinModel`
// holds the visible mesh and the two value faces. Every scale animation acts on the
// model (resting scale 1.2), never on the coin object. Coins come from and return to
// MyObjectPool under the kind "coin".
#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"

namespace engine {
class Object;
class MeshRenderer;
class TextMesh;
class ParticleSystem;
struct Material;
}  // namespace engine
class GridCell;

class Coin : public engine::Component {
public:
    /// Local scale of the model at rest, on all three axes.
    static constexpr float kRestingScale = 1.2f;
    /// Pool kind of coins.
    static constexpr const char* kPoolName = "coin";

    engine::MeshRenderer* _mRenderer = nullptr;  // renderer of the model, looked up at creation
    GridCell* _myGridCell = nullptr;
    engine::Object* _coinModel = nullptr;
    int _myValue = 0;
    engine::TextMesh* _topValueText = nullptr;   // value on the upper face
    engine::TextMesh* _downValueText = nullptr;  // value on the lower face
    engine::ParticleSystem* _smokeExplosion = nullptr;
    /// Material last assigned for the value; selection visuals copy its colour.
    std::shared_ptr<const engine::Material> MyMaterialInstance;
    /// Marks coins of the authored first board that the tutorial lets the player touch.
    bool TutorialCoin = false;
    /// Set on a coin of a stack move: its flight ends with the landing tick.
    bool TickOnLanding = false;

    void Awake() override;
    /// Each time the coin leaves the pool: the model returns to its resting scale.
    void OnEnable() override;

    /// Value of a new coin from the save record's coin range; the maximum comes only
    /// through MaxCoinValuePossibility percent, the rest is uniform in [min, max).
    static int GetRandomCoinValue();
    /// Sets value, material (value mod material count) and both faces.
    void SetMyValue(int value);
    /// Merge: after mergeSpeed s the bottom coin takes the next value, pulses, and asks
    /// its cell's MergeController for the extra coins of a big merge.
    void IncreaseSelfValueAfterMerge(float mergeSpeed, int mergeCount);
    /// Merge: slides to the cell's base; after mergeSpeed s it leaves the cell for the pool.
    void MoveForMerge(float mergeSpeed);

    void SetMyGridCell(GridCell* gridCell) { _myGridCell = gridCell; }
    GridCell* SendMyGridCell() const { return _myGridCell; }
    int SendMyValue() const { return _myValue; }

    /// Back to the pool (detached, no cell). Does not touch any cell's list.
    void DestroySelf();
    /// Yoyo pulse of the model to 1.2·scaleMultiply; loopCount -1 is endless.
    void ScaleAnimation(float scaleMultiply, int loopCount, float duration);
    /// Stops the pulse (and a hint's lift); the model goes back to rest over 0.2 s.
    void StopScaleAnimation();
    /// The idle hint: the model rises `lift` world units over 0.25 s and bobs between
    /// that and kHintLow of it, pulsing to 1.1 times its size, each `duration` s, until
    /// StopScaleAnimation.
    void HintAnimation(float lift, float duration);
    /// Share of the lift the hinted coins keep at the bottom of their bob.
    static constexpr float kHintLow = 0.6f;

private:
    void SetMyMaterial(const std::string& value);
    void CheckMyValue();
    void MoveForMergeOnComplete();
    void ClearMyData();
};
