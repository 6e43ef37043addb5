// JokerBase: one booster button (the hammer or the plus-one) at the bottom of
// the playing screen.
//
// A tap arms the joker when the player can pay for it: its picture shows up
// over the button, the cells it may act on get a dotted ring and the cross
// button appears. The board's next press then goes to CoinSelected instead of
// starting a path (CoinInputManager::FunctionalClick). A tap on a ringed cell
// sends the picture flying there (JokerManager::GoCoin); Function applies the
// effect and the price is paid when the picture has landed. The cross cancels
// for free.
//
// The button looks enabled while the player can afford a use (price <= money)
// and disabled otherwise; a tap without the money shakes it.
//
// Depends on: JokerManager (arming, flight), CoinInputManager (the functional
// click), MoneyManager (money, the no-money pulse), TargetManager (the
// stage-complete flag).
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Object;
class RectTransform;
class Text;
}  // namespace engine
class GridCell;

/// Strength (canvas units) of a booster's shake.
inline constexpr float kShakeStrength = 24.0f;

class JokerBase : public engine::Component {
public:
    enum class Types : int { hammer = 0, plusOne = 1 };

    /// Shows the price on the button.
    engine::Text* _priceText = nullptr;
    /// The button's resting place: its anchored position is put back there.
    engine::RectTransform* _initialPos = nullptr;
    /// The look while the player can afford a use.
    engine::Object* _enabledSprite = nullptr;
    /// The look while the player cannot.
    engine::Object* _disabledSprite = nullptr;
    Types JokerType = Types::hammer;
    /// The cancel button; shown while this joker is armed.
    engine::Object* _crossButton = nullptr;

    /// Price text, enabled/disabled look, cross hidden.
    void Start() override;

    /// The effect on the chosen cell (runs when the picture has landed).
    virtual void Function(GridCell* gridCell) = 0;

    /// Bound to the joker button: arms the joker, or shakes it when the money is short.
    void OnClick();
    /// The armed joker's functional-click handler: a ringed cell sends the joker
    /// flying there; any other cell logs "JOKER KULLANAMAZSIN" and keeps it armed.
    void CoinSelected(GridCell* gridCell);
    /// Enabled look when JokerBuyPrice <= money, disabled look otherwise.
    void CheckMoney();
    /// Shakes the button (1 s) from its resting place.
    void NoMoneyAnimation();
    /// Stops the shake and puts the button back at its resting place.
    void StopAnimation();
    /// Bound to the cross: cancels an armed joker (nothing is paid). Also called
    /// on both jokers when the level is rebuilt.
    void JokerCloseButton();

    // ---- helpers shared by the jokers, the shuffle and the hints ----
    /// MyGameData.JokerBuyPrice (the fresh record's 100 without a record).
    static float BuyPrice();
    /// MoneyManager's money (0 without a money manager).
    static float Money();
    /// Plain decimal text of a price ("100", "12.5").
    static std::string PriceText(float price);
};
