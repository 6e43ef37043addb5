// Commands and dump key of the settings panels.
//
//   slider NAME VALUE   moves the named slider (shown) as a drag would: clamped to its
//                       range, its listeners run; steps one frame
//   toggle NAME         flips the named on/off button (AudioToggle, VibrationToggle) or
//                       toggle (shown), as a click does; steps one frame
//   type NAME TEXT      focuses the named text field (shown) and types TEXT into it, one
//                       character a frame, as the window delivers typed text
// Dump: "settings" — panel (the open panel's name or null), sliders (a list of
//       {name, value, text}), toggles ({"Audio": "ON"|"OFF", "Vibration": …}),
//       ReloadTheScene, StartingLevelFromSettingsPanel; null without the panels.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/script/script.h"
#include "engine/ui/ui.h"
#include "persistence/GlobalVariables.h"
#include "scenes/SettingsScene.h"
#include "ui/SettingsPanelController.h"
#include "ui/SliderBinder.h"
#include "ui/ToggleButtonBase.h"

namespace ui {

namespace {

using engine::script::Error;

std::string Joined(const std::vector<std::string>& a, size_t from) {
    std::string s;
    for (size_t i = from; i < a.size(); ++i) s += (i > from ? " " : "") + a[i];
    return s;
}

engine::Object* Shown(const std::string& command, const std::string& name) {
    engine::Object* o = engine::UI::FindShown(name);
    if (!o) throw Error(command + ": '" + name + "' is not shown");
    return o;
}

void SliderCommand(engine::script::Context& ctx, const std::vector<std::string>& a) {
    if (a.size() != 2) throw Error("usage: slider NAME VALUE");
    auto* slider = Shown("slider", a[0])->GetComponent<engine::Slider>();
    if (!slider) throw Error("slider: '" + a[0] + "' is not a slider");
    const float v = engine::script::ParseFloat(a[1]);
    if (!slider->IsInteractable()) throw Error("slider: '" + a[0] + "' does not take input");
    slider->SetValue(v);
    ctx.StepFrames(1);
}

void ToggleCommand(engine::script::Context& ctx, const std::vector<std::string>& a) {
    if (a.empty()) throw Error("usage: toggle NAME");
    const std::string name = Joined(a, 0);
    engine::Object* o = Shown("toggle", name);
    if (auto* button = o->GetComponent<ToggleButtonBase>()) {
        button->Toggle();
    } else if (auto* toggle = o->GetComponent<engine::Toggle>(); toggle && toggle->IsInteractable()) {
        toggle->SetIsOn(!toggle->isOn());
    } else {
        throw Error("toggle: '" + name + "' is not an on/off button");
    }
    ctx.StepFrames(1);
}

void TypeCommand(engine::script::Context& ctx, const std::vector<std::string>& a) {
    if (a.size() < 2) throw Error("usage: type NAME TEXT");
    auto* field = Shown("type", a[0])->GetComponent<engine::InputField>();
    if (!field || !field->IsInteractable()) throw Error("type: '" + a[0] + "' is not a text field");
    field->ActivateInputField();
    const std::string text = Joined(a, 1);
    for (size_t i = 0; i < text.size();) {
        // One UTF-8 character a frame.
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        ctx.rt.input().FeedText(text.substr(i, n));
        ctx.StepFrames(1);
        i += n;
    }
}

}  // namespace

void DumpSettings(nlohmann::json& state) {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    auto* ctrl = rt ? rt->FindObjectOfType<SettingsPanelController>() : nullptr;
    if (!ctrl) {
        state["settings"] = nullptr;
        return;
    }
    nlohmann::json s;
    engine::Object* open = ctrl->OpenPanel();
    s["panel"] = open ? nlohmann::json(open->name()) : nlohmann::json(nullptr);
    nlohmann::json sliders = nlohmann::json::array();
    nlohmann::json toggles = nlohmann::json::object();
    for (engine::Object* panel : {ctrl->SettingsPanel, ctrl->CameraSettingsPanel, ctrl->ControlSettingsPanel}) {
        if (!panel) continue;
        for (SliderBinder* b : panel->GetComponentsInChildren<SliderBinder>(true)) {
            if (!b->slider) continue;
            sliders.push_back({{"name", b->slider->gameObject()->name()},
                               {"value", b->slider->value()},
                               {"text", b->valueText ? b->valueText->text : ""}});
        }
        for (ToggleButtonBase* t : panel->GetComponentsInChildren<ToggleButtonBase>(true))
            toggles[t->VariableName] = t->_text ? t->_text->text : "";
    }
    s["sliders"] = std::move(sliders);
    s["toggles"] = std::move(toggles);
    s["ReloadTheScene"] = ctrl->ReloadTheScene;
    s["StartingLevelFromSettingsPanel"] = GlobalVariables::StartingLevelFromSettingsPanel;
    state["settings"] = std::move(s);
}

void RegisterSettingsScript() {
    engine::script::RegisterCommand("slider", SliderCommand, "slider NAME VALUE",
                                    "move a shown slider as a drag would (clamped to its range)");
    engine::script::RegisterCommand("toggle", ToggleCommand, "toggle NAME",
                                    "flip a shown on/off button (AudioToggle, VibrationToggle) as a click does");
    engine::script::RegisterCommand("type", TypeCommand, "type NAME TEXT",
                                    "focus a shown text field and type TEXT into it, a character a frame");
    engine::script::RegisterDump(DumpSettings);
}

}  // namespace ui
