// Levels part of the game scene (see LevelsScene.h).
#include "scenes/LevelsScene.h"

#include <string>

#include "devtools/AdvancedFPSCounter.h"
#include "devtools/IngameDebugConsole.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "levels/LevelEditor.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelManager.h"
#include "levels/ReadGoogleSheet.h"
#include "scenes/LevelsTemplates.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"
#include "scenes/UiScene.h"
#include "ui/HudPlacer.h"

namespace levels {

using engine::Color;
using engine::Object;
using engine::Vec2;

namespace {

using namespace scenes::palette;

// The debug corner of the HUD (ui::HudSlot::Debug): the frame-rate counter and the
// console's button, each on a canvas of its own (the tester's button is the playing
// screen's, in the same corner).

Object* BuildFpsCounter() {
    // Canvas order 30, one less than the console's 31. The component sits on the canvas and gets
    // its text further down, since the label has to be made first.
    Object* canvas = scenes::MakeCanvas(kFpsCounterName, 30);
    auto* counter = canvas->AddComponent<AdvancedFPSCounter>();
    Object* corner = ui::MakeHudGroup("FpsCorner", canvas, ui::HudSlot::Debug);
    Object* text =
        scenes::Label(kFpsTextName, corner, scenes::kCentre, ui::DebugCornerPosition(0), {180, 60}, "FPS", 34, kFpsColour);
    counter->CounterText = text->GetComponent<engine::Text>();
    return canvas;
}

/// A small button under the frame-rate counter opens the panel over the top half.
Object* BuildDebugConsole() {
    Object* canvas = scenes::MakeCanvas(kDebugConsoleName, 31);

    // The panel is a child of the canvas, so hiding it leaves the console's component and its
    // opening button as they are.
    Object* panel = scenes::Rect(kConsolePanelName, canvas, scenes::kTop, {0, -560}, {1040, 720});
    scenes::AddImage(panel, "panel", kConsolePanel, true);
    // Measured from rect centres, the log is 600 high and 50 above the middle of the 720-high
    // panel, so its lower edge is 110 above the panel's bottom. The input field below spans 10 to
    // 90, which leaves a gap of 20.
    Object* log = scenes::Label(kConsoleLogName, panel, scenes::kCentre, {0, 50}, {1000, 600}, "", 26);
    auto* logText = log->GetComponent<engine::Text>();
    logText->alignment = 1;

    Object* fieldObj = scenes::Rect(kConsoleInputName, panel, scenes::kBottom, {0, 50}, {1000, 80});
    auto* fieldBack = scenes::AddImage(fieldObj, "box", kConsoleField, true);
    Object* fieldTextObj = scenes::Label("DebugConsoleInputText", fieldObj, scenes::kCentre, {0, 0}, {980, 70}, "", 32, kConsoleInk);
    auto* field = fieldObj->AddComponent<engine::InputField>();
    field->targetGraphic = fieldBack;
    field->textComponent = fieldTextObj->GetComponent<engine::Text>();
    field->textComponent->alignment = 1;
    field->characterLimit = 200;
    // Starts closed; the button wired below toggles it.
    panel->SetActive(false);

    // Added to the canvas rather than the panel, so the component's object stays active while the
    // panel is closed. The script command `console` tests that object, not the panel.
    auto* console = canvas->AddComponent<IngameDebugConsole>();
    console->CommandInput = field;
    console->LogText = logText;
    console->ConsolePanel = panel;

    Object* corner = ui::MakeHudGroup("ConsoleCorner", canvas, ui::HudSlot::Debug);
    auto* button = scenes::MakeButton(kConsoleButtonName, corner, scenes::kCentre, ui::DebugCornerPosition(1),
                                      {ui::kMinButtonUnits, ui::kMinButtonUnits}, ">_", 48, kConsoleButton);
    button->onClick.AddListener([console] { console->TogglePanel(); }, console);
    return canvas;
}

/// The named object of the scene, shown or not.
Object* FindAny(const std::string& name) {
    // Goes through the runtime's whole object list and returns the first living match, so inactive
    // objects are found too; null when there is none.
    for (Object* o : engine::Runtime::Current().objects())
        if (!o->IsDestroyed() && o->name() == name) return o;
    return nullptr;
}

}  // namespace

Object* BuildLevelEditor(bool active) {
    Object* obj = Object::Create(kLevelEditorName);
    obj->transform()->SetPosition({0, kLayoutHeight, 0});
    // The editor and the generator get the same tile factory, so a layout drawn by hand and one
    // generated for a level are made of the same tiles.
    obj->AddComponent<LevelEditor>()->SampleTile = MakeTile;
    obj->AddComponent<ReadGoogleSheet>();
    obj->AddComponent<LevelGenerator>()->SampleTile = MakeTile;
    // Switched off only after its components are in place. An inactive editor can still be found
    // by name, which the dump relies on.
    obj->SetActive(active);
    return obj;
}

void BuildLevelsObjects() {
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Batch([&rt] {
        Object* fps = BuildFpsCounter();
        Object* console = BuildDebugConsole();
        Object* editor = BuildLevelEditor(rt.options().levelEditor);
        LevelManager* levels = nullptr;
        // The scan doesn't stop at a match: with several LevelManagers, the last one in the list
        // is wired.
        for (Object* o : engine::Runtime::Current().objects())
            if (!o->IsDestroyed())
                if (auto* l = o->GetComponent<LevelManager>()) levels = l;
        // The three objects exist by now, so returning here leaves them unwired, not unbuilt.
        if (!levels) {
            engine::Debug::LogWarning("Levels: the scene has no LevelManager; the debug objects stay shown");
            return;
        }
        levels->AdvancedFPSControllerGO = fps;
        levels->IngameDebugConsoleGO = console;
        levels->LevelEditor = editor->transform();
        // May be null; the other three links are set regardless, and the dump reports a null
        // object as not shown.
        levels->SettingsButtonGO = FindAny(ui::kSettingsButtonName);
        if (!levels->SettingsButtonGO)
            engine::Debug::LogWarning("Levels: the scene has no SettingsButton for the level manager");
    });
}

}  // namespace levels
