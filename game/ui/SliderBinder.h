// SliderBinder: one slider row of the settings panels — the slider, its name text
// and its value text.
//
// The row's slider is looked up among the row's children when it is not set. The
// value text shows the value as "00.00" (at least two digits before the point, two
// after); Init shows its first value as "F1" (one decimal).
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Slider;
class Text;
}  // namespace engine

class SliderBinder : public engine::Component {
public:
    engine::Slider* slider = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* valueText = nullptr;
    /// Called with every value the row shows (none in the game's panels).
    std::function<void(float)> changeValue;

    /// Sets the row up from code: name, range (x minimum, y maximum), first value.
    void Init(const std::string& name, float initValue, engine::Vec2 range, std::function<void(float)> changeValue);
    /// Bound to the slider's value change: shows the value and passes it on.
    void ValueChange(float value);
    /// Moves the slider to `value` (its listeners run when that changes it), then
    /// shows `value` and passes it on.
    void UpdateGivenValue(float value);

    /// "00.00": 5 → "05.00", 0.6 → "00.60", -5 → "-05.00", 150 → "150.00".
    static std::string FormatValue(float value);
    /// "F1": 0.6 → "0.6", 5 → "5.0".
    static std::string FormatF1(float value);

private:
    void FindSlider();
};
