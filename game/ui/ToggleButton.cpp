#include "ui/ToggleButton.h"

#include "goals/GoalsRecord.h"
#include "persistence/GlobalVariables.h"
#include "persistence/SettingsData.h"

namespace {
SettingsData* Settings() {
    auto& game = GlobalVariables::GameData;
    return game ? game->Settings.get() : nullptr;
}
}  // namespace

void ToggleButton::OnEnable() {
    isOn = GetInitialValue();
    Toggle();
}

void ToggleButton::OnOnSelected() { SetValue(true); }
void ToggleButton::OnOffSelected() { SetValue(false); }

bool ToggleButton::GetInitialValue() const {
    const SettingsData* s = Settings();
    if (VariableName == "Audio") return !(s && s->Sounds);
    if (VariableName == "Vibration") return !goals::VibrationOn();
    return false;
}

void ToggleButton::SetValue(bool value) {
    if (VariableName == "Audio") {
        if (SettingsData* s = Settings()) s->Sounds = value;
    } else if (VariableName == "Vibration") {
        goals::SetVibration(value);
    }
}
