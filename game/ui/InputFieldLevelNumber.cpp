/*
 * Turns what is typed in the level field into the level the next reload starts at. OnEnable gives
 * that shared value a starting point and empties the field; after that each edit runs through
 * OnValueChanged, which marks the settings panel for a reload and stores the number only when
 * ParseLevel accepts the text.
 */
#include "ui/InputFieldLevelNumber.h"

#include <charconv>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "levels/LevelManager.h"
#include "persistence/GlobalVariables.h"
#include "ui/SettingsPanelController.h"

std::optional<int> InputFieldLevelNumber::ParseLevel(const std::string& text) {
    size_t b = 0, e = text.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    // One sign, then digits only.
    size_t digits = b;
    if (digits < e && (text[digits] == '+' || text[digits] == '-')) ++digits;
    // Testing for a digit here also turns away "+-5"; once the plus is skipped below, from_chars
    // would otherwise read it as -5.
    if (digits == e || text[digits] < '0' || text[digits] > '9') return std::nullopt;
    if (text[b] == '+') ++b;  // from_chars takes a minus, not a plus
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data() + b, text.data() + e, value);
    // "12a" stops at the 'a', short of the end, and "99999999999" gives a range error; both are
    // refused whole.
    if (ec != std::errc() || end != text.data() + e) return std::nullopt;
    return value;
}

void InputFieldLevelNumber::OnEnable() {
    const int level = LevelManager::Instance ? LevelManager::Instance->_levelNumber : 0;
    if (GlobalVariables::StartingLevelFromSettingsPanel == 0 && level > 0)
        GlobalVariables::StartingLevelFromSettingsPanel = level;
    // Set without notifying, because OnValueChanged would take the empty text for an edit and set
    // ReloadTheScene just from opening the panel.
    if (auto* field = gameObject()->GetComponent<engine::InputField>()) field->SetTextWithoutNotify("");
}

void InputFieldLevelNumber::OnValueChanged(std::string value) {
    auto* panel = engine::Runtime::Current().FindObjectOfType<SettingsPanelController>();
    if (panel) panel->ReloadTheScene = true;
    const std::optional<int> level = ParseLevel(value);
    if (!panel || !level) {
        engine::Debug::Log("Format error");
        return;
    }
    GlobalVariables::StartingLevelFromSettingsPanel = *level;
}
