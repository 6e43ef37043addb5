/*
 * Ties an on/off button to the sound or vibration setting chosen by VariableName.
 */
#include "ui/ToggleButton.h"

#include "persistence/LiveRecord.h"
#include "services/SoundController.h"

void ToggleButton::OnEnable() {
    isOn = GetInitialValue();
    // With sound on, isOn starts false and Toggle() turns it on, writing the present value back
    // unchanged. An unknown name always ends up on.
    Toggle();
}

void ToggleButton::OnOnSelected() { SetValue(true); }
void ToggleButton::OnOffSelected() { SetValue(false); }

bool ToggleButton::GetInitialValue() const {
    if (VariableName == "Audio") return !SoundController::SoundsOn();
    if (VariableName == "Vibration") return !live_record::VibrationOn();
    return false;
}

void ToggleButton::SetValue(bool value) {
    if (VariableName == "Audio") {
        SoundController::SetSounds(value);  // the sound goes quiet (or back) at once
    } else if (VariableName == "Vibration") {
        live_record::SetVibration(value);
    }
}
