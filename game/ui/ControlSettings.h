// ControlSettings: the control sub-panel's sliders for the gameplay values of the
// save record. Each time the sub-panel opens the sliders take the record's values;
// each handler writes its slider's value straight back, so a change acts at once
// (a new merge size on the next merge check; a joker price on the buttons after the
// next scene load, which is when they read it).
//
// | slider                        | shows               | writes                     |
// | MinCoinMergeAmountBinder      | MinMergeAmount      | MinMergeAmount (int)       |
// | MinSellAmountBinder           | MinSellAmount       | MinSellAmount (int)        |
// | JokerBuyPriceBinder           | JokerBuyPrice       | JokerBuyPrice (whole)      |
// | StartMoneyBinder              | CurrentMoney        | StartGameMoney (int)       |
// | MaxCoinValuePossibilityBinder | MaxCoinValuePossibility (percent)                |
// | CoinMoveSpeedBinder           | CoinMoveSpeed (flight time, s)                   |
// | CoinMoveDelayBinder           | CoinMoveDelay (stagger, s)                       |
// The two coin-value sliders (GameMaxCoinValueBinder, GameMinCoinValueBinder) are
// set only by the reset; nothing reads them. Whole numbers truncate toward zero.
#pragma once

#include "engine/scene/component.h"

class SliderBinder;

class ControlSettings : public engine::Component {
public:
    SliderBinder* GameMaxCoinValueBinder = nullptr;
    int _GameDefaultMaxCoinValue = 5;
    SliderBinder* GameMinCoinValueBinder = nullptr;
    int _GameDefaultMinCoinValue = 1;
    SliderBinder* StartMoneyBinder = nullptr;
    float _startDefaultMoney = 50;
    SliderBinder* MinCoinMergeAmountBinder = nullptr;
    int _minMergeAmountDefaultValue = 3;
    SliderBinder* MinSellAmountBinder = nullptr;
    int _minSellAmountDefaultValue = 3;
    SliderBinder* JokerBuyPriceBinder = nullptr;
    /// Not the save record's default of 100.
    float _jokerBuyDefaultPrice = 150;
    SliderBinder* MaxCoinValuePossibilityBinder = nullptr;
    float _maxCoinValueDefaultPossibility = 5;
    SliderBinder* CoinMoveSpeedBinder = nullptr;
    float _defaultCoinMoveSpeed = 0.6f;
    SliderBinder* CoinMoveDelayBinder = nullptr;
    float _defaultCoinMoveDelay = 0.95f;

    /// The sliders take the record's present values.
    void OnEnable() override;

    void OnMinMergeAmountChange(float value);
    void OnMinSellAmountChange(float value);
    void OnJokerBuyPriceChange(float value);
    void OnStartGameMoneyChange(float value);
    void OnMaxCoinValuePossibilityChange(float value);
    void OnCoinMoveSpeedChange(float value);
    void OnCoinMoveDelayChange(float value);
    /// Every slider to its default, in the order merge amount, sell amount, top and
    /// lowest coin value, joker price, start money, chance, speed, stagger; the
    /// handlers write the defaults.
    void OnResetButtonClicked();
};
