// InputFieldLevelNumber: the settings panel's level field. Every edit asks the
// panel to reload the game when it closes, and a text that reads as a whole decimal
// number becomes GlobalVariables::StartingLevelFromSettingsPanel, the level the
// reload starts at. Any other text (letters, nothing, a sign alone, a number beyond
// an int) logs "Format error" and keeps the level typed before.
#pragma once

#include <optional>
#include <string>

#include "ui/InputFieldBase.h"

class InputFieldLevelNumber : public InputFieldBase {
public:
    void OnValueChanged(std::string value) override;
    /// The field opens empty. Before any level was typed the level to start at is
    /// the one being played, so a mistyped field never sends the player back to the
    /// first level.
    void OnEnable() override;

    /// `text` as a decimal int: spaces around it and one leading sign allowed.
    static std::optional<int> ParseLevel(const std::string& text);
};
