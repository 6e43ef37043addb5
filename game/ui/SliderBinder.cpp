/*
 * Keeps a slider, its value text and an optional callback in step. Init prepares the row from
 * code, ValueChange follows the slider's own movement, and UpdateGivenValue pushes a value in from
 * outside; the last two share one text format and both pass the value to the callback.
 */
#include "ui/SliderBinder.h"

#include <cmath>
#include <cstdio>

#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace {
std::string Printf(const char* format, double v) {
    // Large enough for any finite float: the greatest, about 3.4e38, takes 39 digits plus the
    // point and two decimals.
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
}  // namespace

std::string SliderBinder::FormatValue(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    // The width of 5 counts every character, so the sign is left out here and put back below;
    // formatting -5 directly would give "-5.00" instead of "-05.00".
    std::string digits = Printf("%05.2f", std::fabs(static_cast<double>(value)));
    // A value that rounds to zero shows no sign.
    return value < 0 && digits != "00.00" ? "-" + digits : digits;
}

std::string SliderBinder::FormatF1(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity";
    std::string s = Printf("%.1f", static_cast<double>(value));
    // -0.04 rounds to "-0.0", which is shown without its sign.
    return s == "-0.0" ? "0.0" : s;
}

void SliderBinder::FindSlider() {
    if (slider && !slider->IsDestroyed()) return;
    slider = gameObject()->GetComponentInChildren<engine::Slider>(true);
}

void SliderBinder::Init(const std::string& name, float initValue, engine::Vec2 range,
                        std::function<void(float)> change) {
    // Forgets the earlier slider so that the lookup starts again from the row's present children.
    slider = nullptr;
    FindSlider();
    changeValue = std::move(change);
    if (nameText) nameText->text = name;
    if (slider) {
        // The range goes in before the value, so the first value is set against the new limits and
        // not the old ones.
        slider->minValue = range.x;
        slider->maxValue = range.y;
        slider->SetValue(initValue);
    }
    // Last: the slider's own listeners (ValueChange) would overwrite it with "00.00".
    if (valueText) valueText->text = FormatF1(initValue);
}

void SliderBinder::ValueChange(float value) {
    if (valueText) valueText->text = FormatValue(value);
    if (changeValue) changeValue(value);
}

void SliderBinder::UpdateGivenValue(float value) {
    FindSlider();
    if (slider) slider->SetValue(value);
    // Shows the value asked for, not one read back from the slider, and works even when the row
    // has no slider.
    if (valueText) valueText->text = FormatValue(value);
    if (changeValue) changeValue(value);
}
