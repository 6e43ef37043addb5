/*
 * Copies gameplay values between the save record and the sliders. OnEnable reads the values
 * through live_record and pushes them into the sliders; each handler writes one field back and
 * drops the change when no record is loaded. The reset drives the same handlers, so its defaults
 * pass through the same whole-number conversion as a player's change. Unbound sliders are skipped
 * throughout.
 */
#include "ui/ControlSettings.h"

#include <cmath>
#include <limits>

#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "persistence/MyGameData.h"
#include "ui/SliderBinder.h"

namespace {
void Show(SliderBinder* row, float value) {
    if (row) row->UpdateGivenValue(value);
}
/// Truncated toward zero, held inside an int.
int Whole(float v) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(v)) return 0;
    const float t = std::trunc(v);
    // As a float, the largest int rounds up to 2147483648, one more than an int holds, so the test
    // must be >= for the final cast to stay in range.
    if (t >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (t <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}
}  // namespace

void ControlSettings::OnEnable() {
    // Serves only as the check that a record is loaded; the values themselves come from the
    // live_record getters.
    const MyGameData* d = live_record::Data();
    if (!d) return;
    // Copies first: a handler run by one slider writes the record before the next is read.
    const float merge = static_cast<float>(live_record::MinMergeAmount()),
                sell = static_cast<float>(live_record::MinSellAmount()), price = live_record::JokerBuyPrice(),
                money = static_cast<float>(live_record::CurrentMoney()),
                chance = live_record::MaxCoinValuePossibility(), speed = live_record::CoinMoveSpeed(),
                delay = live_record::CoinMoveDelay();
    Show(MinCoinMergeAmountBinder, merge);
    Show(MinSellAmountBinder, sell);
    Show(JokerBuyPriceBinder, price);
    Show(StartMoneyBinder, money);
    Show(MaxCoinValuePossibilityBinder, chance);
    Show(CoinMoveSpeedBinder, speed);
    Show(CoinMoveDelayBinder, delay);
}

void ControlSettings::OnMinMergeAmountChange(float value) {
    if (MyGameData* d = live_record::Data()) d->MinMergeAmount = Whole(value);
}
void ControlSettings::OnMinSellAmountChange(float value) {
    if (MyGameData* d = live_record::Data()) d->MinSellAmount = Whole(value);
}
void ControlSettings::OnJokerBuyPriceChange(float value) {
    // The field is a float but takes whole prices only: 149.9 is stored as 149.
    if (MyGameData* d = live_record::Data()) d->JokerBuyPrice = static_cast<float>(Whole(value));
}
void ControlSettings::OnStartGameMoneyChange(float value) {
    if (MyGameData* d = live_record::Data()) d->StartGameMoney = Whole(value);
}
void ControlSettings::OnMaxCoinValuePossibilityChange(float value) {
    if (MyGameData* d = live_record::Data()) d->MaxCoinValuePossibility = value;
}
void ControlSettings::OnCoinMoveSpeedChange(float value) {
    if (MyGameData* d = live_record::Data()) d->CoinMoveSpeed = value;
}
void ControlSettings::OnCoinMoveDelayChange(float value) {
    if (MyGameData* d = live_record::Data()) d->CoinMoveDelay = value;
}

void ControlSettings::OnResetButtonClicked() {
    // The handler also runs when the slider already stood on the default (the slider
    // then raises no change), so the record always ends on the defaults.
    auto reset = [this](SliderBinder* row, float value, void (ControlSettings::*handler)(float)) {
        // An unbound slider skips its handler too, so that value in the record is not reset.
        if (!row) return;
        row->UpdateGivenValue(value);
        // The handler gets the value the slider ended on, so the record agrees with what is shown;
        // a row without a slider passes the default itself.
        if (handler) (this->*handler)(row->slider ? row->slider->value() : value);
    };
    reset(MinCoinMergeAmountBinder, static_cast<float>(_minMergeAmountDefaultValue),
          &ControlSettings::OnMinMergeAmountChange);
    reset(MinSellAmountBinder, static_cast<float>(_minSellAmountDefaultValue), &ControlSettings::OnMinSellAmountChange);
    // With no handler to call here, the reset just moves this slider and the next.
    reset(GameMaxCoinValueBinder, static_cast<float>(_GameDefaultMaxCoinValue), nullptr);
    reset(GameMinCoinValueBinder, static_cast<float>(_GameDefaultMinCoinValue), nullptr);
    reset(JokerBuyPriceBinder, _jokerBuyDefaultPrice, &ControlSettings::OnJokerBuyPriceChange);
    reset(StartMoneyBinder, _startDefaultMoney, &ControlSettings::OnStartGameMoneyChange);
    reset(MaxCoinValuePossibilityBinder, _maxCoinValueDefaultPossibility,
          &ControlSettings::OnMaxCoinValuePossibilityChange);
    reset(CoinMoveSpeedBinder, _defaultCoinMoveSpeed, &ControlSettings::OnCoinMoveSpeedChange);
    reset(CoinMoveDelayBinder, _defaultCoinMoveDelay, &ControlSettings::OnCoinMoveDelayChange);
}
