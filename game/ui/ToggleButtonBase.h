// ToggleButtonBase: an on/off button of the settings panel. A click flips it; the
// button's image takes OnColor or OffColor and its text reads "ON" or "OFF".
// ToggleButton (ToggleButton.h) decides what the two states switch.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ToggleButtonBase : public engine::Component {
public:
    bool isOn = true;
    engine::Color OnColor{0.25f, 0.75f, 0.35f, 1};
    engine::Color OffColor{0.55f, 0.57f, 0.62f, 1};
    engine::Image* image = nullptr;
    engine::Text* _text = nullptr;
    /// Which setting the button controls ("Audio", "Vibration").
    std::string VariableName;

    /// Bound to the button's click: On() when off, Off() when on; then isOn flips.
    void Toggle();

protected:
    virtual void OnOnSelected() = 0;
    virtual void OnOffSelected() = 0;

private:
    void On();
    void Off();
};
