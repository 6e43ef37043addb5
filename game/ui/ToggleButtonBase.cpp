/*
 * Sets the button's look first, then calls the derived class's hook; isOn flips last, so the hook
 * still sees the old state.
 */
#include "ui/ToggleButtonBase.h"

#include "engine/ui/ui.h"

void ToggleButtonBase::Toggle() {
    if (isOn)
        Off();
    else
        On();
    isOn = !isOn;
}

void ToggleButtonBase::On() {
    if (image) image->color = OnColor;
    if (_text) _text->text = "ON";
    OnOnSelected();
}

void ToggleButtonBase::Off() {
    if (image) image->color = OffColor;
    if (_text) _text->text = "OFF";
    OnOffSelected();
}
