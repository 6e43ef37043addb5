// JokerManager: the armed joker, its picture and its flight to the chosen cell.
//
// Life of one use (see JokerBase): Idle -> Armed (OnClick with enough money:
// FunctionalClick true, IsUsableJoker false, CurrentJoker set) -> Flying
// (CoinSelected on a ringed cell: CurrentJoker none, board input off) ->
// effect applied and price paid when the picture has shrunk away. The hammer
// then waits for its refill, whose completion sets IsUsableJoker again
// (GridManager::AfterFilling); the plus-one sets it itself. The cross (or a
// level rebuild) takes Armed back to Idle for free.
//
// The pictures live on the playing screen beside the buttons, in a parent whose
// local origin is the buttons' anchor point, so a picture placed at a button's
// anchored position covers that button. Under a canvas the world space is
// screen pixels, so the flight aims at the cell's screen point directly.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Object;
class RectTransform;
class Text;
}  // namespace engine
class GridCell;
class JokerBase;

class JokerManager : public engine::Component {
public:
    static inline JokerManager* Instance = nullptr;

    /// The hammer's button.
    JokerBase* HammerJoker = nullptr;
    /// The plus-one's button.
    JokerBase* PlusOneJoker = nullptr;
    /// The flying hammer picture.
    engine::Object* _hammerObject = nullptr;
    /// The flying plus-one picture.
    engine::Object* _plusOneObject = nullptr;
    /// The armed joker; none when nothing is armed or once its flight has begun.
    JokerBase* CurrentJoker = nullptr;
    /// The picture of the joker armed last (kept after the use).
    engine::Object* CurrentJokerObject = nullptr;
    /// The armed joker's button, where its picture shows up.
    engine::RectTransform* _tempRectTransform = nullptr;
    /// Scene value; nothing reads it.
    float _scaleMultiply = 1;
    /// Full scale of the hammer picture (scene value).
    engine::Vec3 _hammerObjDefaultScale{1, 1, 1};
    /// Full scale of the plus-one picture (scene value).
    engine::Vec3 _plusOneObjDefaultScale{1, 1, 1};
    /// Full scale of the armed joker's picture.
    engine::Vec3 _currentScale{1, 1, 1};
    /// True when a joker may be armed. False from arming until the effect is over
    /// (for the hammer: until its refill completes) or the joker is cancelled.
    bool IsUsableJoker = true;
    /// The line over the booster row that says why a booster did nothing, and its
    /// text (scene values; hidden at rest); none in scenes without it.
    engine::Object* _messageObject = nullptr;
    engine::Text* _messageText = nullptr;
    /// Seconds a refusal's line stays up.
    static constexpr float kMessageSeconds = 1.8f;

    void Awake() override;
    void OnDestroy() override;

    /// Arms CurrentJoker: picks its picture, rings the cells it may act on, shows
    /// the picture and hides the merge markers.
    void JokerOnClick();
    /// Flies the armed joker to the cell, then applies it and takes the price.
    void GoCoin(GridCell* gridCell);
    /// Shows (true) the joker ring on every cell holding coins below
    /// MaxCoinValueData; false hides the ring on every cell.
    void CoinAnim(bool state);
    /// Hides the last picture at its full scale (the tester's reset).
    void CurrentJokerDisabled();
    /// Shows `text` on the message line for kMessageSeconds (a newer one replaces it).
    void ShowMessage(const std::string& text);
    /// Hides the message line (a booster armed: an older refusal no longer holds).
    void HideMessage();
    /// The text on the message line; empty while it is hidden.
    std::string ShownMessage() const;
    /// Why a booster refuses a cell it cannot act on: only cells below `topValue`.
    static std::string CannotActText(int jokerType, int topValue);
    /// Why a booster does not arm: the price it needs.
    static std::string NoMoneyText(float price);

private:
    /// The picture grows from 0 to `_currentScale` over its button in 0.3 s.
    void StartJokerAnimation();
    /// The picture has shrunk away over the cell: haptic, effect, markers, price.
    void ApplyJoker(JokerBase* joker, GridCell* gridCell);
};
