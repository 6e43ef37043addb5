// ToggleButton: the settings panel's "Audio" and "Vibration" buttons. Each time the
// button is enabled it lands on the setting's present value; a click writes the
// other value into the save record at once ("Audio": Settings.Sounds through the
// sound controller, which mutes or unmutes at once; "Vibration": Settings.Vibration;
// any other name switches nothing).
#pragma once

#include "ui/ToggleButtonBase.h"

class ToggleButton : public ToggleButtonBase {
public:
    void OnEnable() override;

protected:
    void OnOnSelected() override;
    void OnOffSelected() override;

private:
    /// The inverse of the setting, so that the Toggle() of OnEnable lands on it.
    bool GetInitialValue() const;
    void SetValue(bool value);
};
