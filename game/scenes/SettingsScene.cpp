// Settings part of the game scene (see SettingsScene.h). Layout and ranges live
// here, the behaviour in the settings components of game/ui.
#include "scenes/SettingsScene.h"

#include <string>

#include "camera/CameraBehaviourAssets.h"
#include "camera/CameraFollow.h"
#include "camera/CameraManager.h"
#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"
#include "scenes/UiScene.h"
#include "ui/CameraSettings.h"
#include "ui/HudPlacer.h"
#include "ui/ControlSettings.h"
#include "ui/InputFieldLevelNumber.h"
#include "ui/SettingsPanelController.h"
#include "ui/SliderBinder.h"
#include "ui/ToggleButton.h"

namespace ui {

using engine::Color;
using engine::Object;
using engine::Vec2;
using scenes::AddImage;
using scenes::kCentre;
using scenes::kTop;
using scenes::kTopRight;
using scenes::Label;
using scenes::MakeButton;
using scenes::Rect;

// Ranges a tester can use; the camera's lie around the set-up's own values
// (offsets 0, the look angle 75 degrees down).
const SliderRange kSliderRanges[15] = {
    {"MinCoinMergeAmount", 1, 10, true},
    {"MinSellAmount", 1, 10, true},
    {"JokerBuyPrice", 0, 500, true},
    {"StartMoney", 0, 1000, true},
    {"MaxCoinValuePossibility", 0, 100, false},
    {"CoinMoveSpeed", 0.1f, 2, false},
    {"CoinMoveDelay", 0, 2, false},
    {"GameMaxCoinValue", 1, 20, true},
    {"GameMinCoinValue", 1, 20, true},
    {"CameraPosX", -10, 10, false},
    {"CameraPosY", -10, 10, false},
    {"CameraPosZ", -10, 10, false},
    {"CameraRotX", 20, 90, false},
    {"CameraRotY", -90, 90, false},
    {"CameraRotZ", -90, 90, false},
};

namespace {

using namespace scenes::palette;

// Height in canvas units of a slider row. The camera panel adds a gap of 16 and the control panel
// one of 10, so their rows sit 128 and 122 apart. Raising it means raising both card heights too,
// since those are fixed numbers.
constexpr float kRowHeight = 112;
constexpr float kCardWidth = 960;

// Looks the name up by exact text in kSliderRanges and gives null for a name not listed there. A
// row name and its table entry must therefore be changed together, or the row falls back to the
// slider's own limits.
const SliderRange* RangeOf(const std::string& name) {
    for (const SliderRange& r : kSliderRanges)
        if (name == r.name) return &r;
    return nullptr;
}

/// A panel over the whole screen: a dim that takes the pointer, a card of `height`
/// with its title and the close button `closeName`.
Object* MakePanel(Object* canvas, const char* name, const char* title, float height, const char* closeName,
                  engine::Button** close, Object** card) {
    // Hands back three things: the panel as the result, and the card and close button through the
    // out pointers. The caller hangs its rows on the card and wires the button itself, because
    // each panel closes through a different controller method.
    Object* panel = scenes::FullRect(name, canvas);
    AddImage(panel, "dark", kDim, true);
    *card = Rect(std::string(name) + "Card", panel, kCentre, {0, 0}, {kCardWidth, height});
    AddImage(*card, "panel", kPanel, true);
    Label(std::string(name) + "Title", *card, kTop, {0, -80}, {700, 100}, title, 64);
    // A 100-unit square centred 75 in from both edges, which leaves a margin of 25 to the card's
    // corner.
    Object* x = Rect(closeName, *card, kTopRight, {-75, -75}, {100, 100});
    *close = scenes::AddButton(x, AddImage(x, "buttoncross", kRed, true));
    // Hidden from the start, and the callers go on filling the panel while it is inactive. Code
    // that searches it for components has to include inactive objects, as DumpSettings does by
    // passing true.
    panel->SetActive(false);
    return panel;
}

/// One slider row at `y` (canvas units under the card's top): name, slider, value.
/// The slider's change shows the value and runs `handler`.
template <class Owner>
SliderBinder* MakeSliderRow(Object* card, const std::string& name, const std::string& caption, float y, Owner* owner,
                            void (Owner::*handler)(float)) {
    // The row is 880 wide. Measured from its centre, the caption takes -440 to -140, the slider
    // -140 to 220 and the value 290 to 440, so a wider caption would run into the slider.
    Object* row = Rect(name + "Row", card, kTop, {0, y}, {kCardWidth - 80, kRowHeight});
    auto* binder = row->AddComponent<SliderBinder>();
    Object* label = Label(name + "Name", row, {0, 0.5f}, {150, 0}, {300, kRowHeight}, caption, 36, kSettingsLabel);
    label->GetComponent<engine::Text>()->alignment = 1;
    binder->nameText = label->GetComponent<engine::Text>();
    // The slider's object carries the bare name, while the row and texts get suffixes. The script
    // command `slider NAME` finds it by this name, and DumpSettings lists it under the same one.
    Object* sliderObj = Rect(name, row, kCentre, {40, 0}, {360, 70});
    // An invisible picture takes the press; the window draws the track, fill and knob.
    AddImage(sliderObj, "bar", {0, 0, 0, 0}, true);
    auto* slider = sliderObj->AddComponent<engine::Slider>();
    // The limits have to be in place before the value is set below, since that call clamps against
    // them. With 1 to 20 the start value 0 becomes 1, with 20 to 90 it becomes 20, and with -10 to
    // 10 it stays 0.
    if (const SliderRange* r = RangeOf(name)) {
        slider->minValue = r->min;
        slider->maxValue = r->max;
        slider->wholeNumbers = r->whole;
    } else {
        engine::Debug::LogWarning("Settings: no range for the slider " + name + "; it runs from 0 to 1");
    }
    slider->SetValueWithoutNotify(0);  // clamped into the range
    binder->slider = slider;
    Object* value = Label(name + "Value", row, {1, 0.5f}, {-75, 0}, {150, kRowHeight}, "", 40, kWhite);
    binder->valueText = value->GetComponent<engine::Text>();
    // Written by hand because the value was set without notifying and the binder is not listening
    // yet. Without this line the value text would stay blank until the first change.
    binder->valueText->text = SliderBinder::FormatValue(slider->value());
    slider->onValueChanged.AddListener([binder](float v) { binder->ValueChange(v); }, binder);
    // Both listeners are added after the starting value is set, so building a row does not push
    // that placeholder value into the owner's settings. A null handler is allowed: moving such a
    // slider then just runs the binder's listener.
    if (handler) slider->onValueChanged.AddListener([owner, handler](float v) { (owner->*handler)(v); }, owner);
    return binder;
}

/// An "ON"/"OFF" button for the setting `variable`.
void MakeToggleRow(Object* card, const char* name, const char* variable, float y) {
    // The row and label are named after the variable, the button after `name`: "Audio" gives
    // AudioRow and AudioLabel beside the button AudioToggle. The variable also serves as the
    // visible caption.
    Object* row = Rect(std::string(variable) + "Row", card, kTop, {0, y}, {kCardWidth - 80, 130});
    Object* label = Label(std::string(variable) + "Label", row, {0, 0.5f}, {200, 0}, {400, 110}, variable, 48, kSettingsLabel);
    label->GetComponent<engine::Text>()->alignment = 1;
    engine::Button* button = MakeButton(name, row, {1, 0.5f}, {-130, 0}, {240, 110}, "", 48, kGreen);
    // The button is made with an empty caption and gets this separate text, so that the toggle can
    // hold a pointer to it. "ON" and green are fixed starting looks; the saved setting is not read
    // here.
    Object* text = Label(std::string(name) + "Text", button->gameObject(), kCentre, {0, 0}, {240, 110}, "ON", 48);
    auto* toggle = button->gameObject()->AddComponent<ToggleButton>();
    // VariableName is also the key under which DumpSettings reports this toggle, so changing it
    // changes the dump.
    toggle->VariableName = variable;
    toggle->OnColor = kGreen;
    toggle->OffColor = kToggleOff;
    toggle->image = button->gameObject()->GetComponent<engine::Image>();
    toggle->_text = text->GetComponent<engine::Text>();
    button->onClick.AddListener([toggle] { toggle->Toggle(); }, toggle);
}

void BuildMainPanel(Object* canvas, SettingsPanelController* ctrl, bool development) {
    engine::Button* close = nullptr;
    Object* card = nullptr;
    // The extra 330 units are the two steps taken below in a development build, 160 and 170. The
    // reset button is centred at -530 or at -860, and its lower edge at -595 or -925 leaves 135
    // units of card in both cases.
    const float height = development ? 1060 : 730;
    ctrl->SettingsPanel = MakePanel(canvas, kSettingsPanelName, "Settings", height, "SettingsPanelClose", &close, &card);
    // `close` and `card` are null until MakePanel has filled them, so the wiring has to follow
    // that call.
    close->onClick.AddListener([ctrl] { ctrl->OnSettingsButtonClosed(); }, ctrl);

    MakeToggleRow(card, kAudioToggleName, "Audio", -230);
    MakeToggleRow(card, kVibrationToggleName, "Vibration", -380);

    float y = -530;
    if (development) {
        Object* row = Rect("LevelNumberRow", card, kTop, {0, y}, {kCardWidth - 80, 130});
        Object* label = Label("LevelNumberLabel", row, {0, 0.5f}, {220, 0}, {440, 110}, "Start at level", 44, kSettingsLabel);
        label->GetComponent<engine::Text>()->alignment = 1;
        Object* fieldObj = Rect(kLevelNumberFieldName, row, {1, 0.5f}, {-180, 0}, {340, 100});
        auto* back = AddImage(fieldObj, "box", kWhite, true);
        Object* textObj = Label("LevelNumberFieldText", fieldObj, kCentre, {0, 0}, {300, 90}, "", 48, kInk);
        auto* field = fieldObj->AddComponent<engine::InputField>();
        field->targetGraphic = back;
        field->textComponent = textObj->GetComponent<engine::Text>();
        // Letters reach the handler too: it is the one that tells a tester "Format error".
        field->contentType = engine::InputField::ContentType::Standard;
        field->characterLimit = 16;
        auto* handler = fieldObj->AddComponent<InputFieldLevelNumber>();
        // Runs on each change of the text, not once at the end: typing "12" delivers "1" first and
        // then "12". The handler must cope with half-typed input.
        field->onValueChanged.AddListener([handler](const std::string& v) { handler->OnValueChanged(v); }, handler);
        y -= 160;
        // Two buttons 400 wide centred at -215 and 215, which leaves 30 units between them.
        MakeButton("CameraSettingsButton", card, kTop, {-215, y}, {400, 130}, "Camera", 48, kBlue)
            ->onClick.AddListener([ctrl] { ctrl->OnCameraSettingsButtonClicked(); }, ctrl);
        MakeButton("ControlSettingsButton", card, kTop, {215, y}, {400, 130}, "Controls", 48, kBlue)
            ->onClick.AddListener([ctrl] { ctrl->OnControlSettingsButtonClicked(); }, ctrl);
        y -= 170;
    }
    // This button just asks. The reset itself hangs on ResetGameConfirm below.
    MakeButton("ResetGameButton", card, kTop, {0, y}, {600, 130}, "Reset game", 48, kRed)
        ->onClick.AddListener([ctrl] { ctrl->OnResetGameAsked(); }, ctrl);

    // The question over the card: one stray tap never loses the player's progress.
    Object* confirm = scenes::FullRect("ResetGameConfirmPanel", card);
    // The picture takes the pointer, and the question is the last thing added to the card, so it
    // covers the toggles and buttons beneath while it is shown.
    AddImage(confirm, "panel", kResetQuestion, true);
    Label("ResetGameQuestion", confirm, kCentre, {0, 150}, {820, 220},
          "Reset the game? All progress and settings are lost.", 48);
    MakeButton("ResetGameConfirm", confirm, kCentre, {-200, -100}, {340, 130}, "Reset", 48, kRed)
        ->onClick.AddListener([ctrl] { ctrl->OnResetGameButtonClicked(); }, ctrl);
    MakeButton("ResetGameCancel", confirm, kCentre, {200, -100}, {340, 130}, "Cancel", 48, kBlue)
        ->onClick.AddListener([ctrl] { ctrl->OnResetGameCancelled(); }, ctrl);
    confirm->SetActive(false);
    ctrl->ResetGameConfirmPanel = confirm;
}

void BuildCameraPanel(Object* canvas, SettingsPanelController* ctrl) {
    engine::Button* close = nullptr;
    Object* card = nullptr;
    ctrl->CameraSettingsPanel =
        MakePanel(canvas, kCameraSettingsPanelName, "Camera", 1160, "CameraSettingsClose", &close, &card);
    close->onClick.AddListener([ctrl] { ctrl->OnCameraSettingsPanelClosed(); }, ctrl);
    // Added before the rows because their listeners capture this pointer.
    auto* cam = ctrl->CameraSettingsPanel->AddComponent<CameraSettings>();
    ctrl->CameraSettings = cam;
    float y = -210;
    // Captures `y` by reference and moves it down 128 after each row, so the order of the calls
    // below is the order on screen. Six rows take `y` from -210 to -978; the reset button is then
    // centred at -1018 and ends at -1078, inside the card's 1160.
    auto row = [&](const char* name, const char* caption, void (CameraSettings::*handler)(float)) {
        SliderBinder* b = MakeSliderRow(card, name, caption, y, cam, handler);
        y -= kRowHeight + 16;
        return b;
    };
    cam->CameraPosX = row("CameraPosX", "Position X", &CameraSettings::OnCameraPosXUpdate);
    cam->CameraPosY = row("CameraPosY", "Position Y", &CameraSettings::OnCameraPosYUpdate);
    cam->CameraPosZ = row("CameraPosZ", "Position Z", &CameraSettings::OnCameraPosZUpdate);
    cam->CameraRotX = row("CameraRotX", "Angle X", &CameraSettings::OnCameraRotXUpdate);
    cam->CameraRotY = row("CameraRotY", "Angle Y", &CameraSettings::OnCameraRotYUpdate);
    cam->CameraRotZ = row("CameraRotZ", "Angle Z", &CameraSettings::OnCameraRotZUpdate);
    MakeButton("CameraSettingsReset", card, kTop, {0, y - 40}, {500, 120}, "Reset camera", 44, kRed)
        ->onClick.AddListener([ctrl] { ctrl->OnCameraSettingsResetButtonClicked(); }, ctrl);

    // What the sub-panel edits: the target camera's running behaviour asset, or the free camera.
    cam->DefaultCameraState = CameraBehaviourAssets::Load("Running");
    // Found, not read from Instance: during the scene's build no Awake has run yet.
    if (auto* manager = engine::Runtime::Current().FindObjectOfType<CameraManager>()) {
        manager->CameraSettings = cam;
        // The search includes inactive objects, so the follow component is found even if the free
        // camera is switched off at build time.
        if (engine::Object* free = manager->FreeCamera)
            cam->CameraFollow = free->GetComponentInChildren<CameraFollow>(true);
    } else {
        // The panel stays built and its sliders still show their values; what is missing is the
        // link to a camera.
        engine::Debug::LogWarning("Settings: the scene has no CameraManager; the camera sliders edit nothing");
    }
}

void BuildControlPanel(Object* canvas, SettingsPanelController* ctrl) {
    engine::Button* close = nullptr;
    Object* card = nullptr;
    ctrl->ControlSettingsPanel =
        MakePanel(canvas, kControlSettingsPanelName, "Controls", 1560, "ControlSettingsClose", &close, &card);
    close->onClick.AddListener([ctrl] { ctrl->OnControllSettingsPanelClosed(); }, ctrl);
    auto* c = ctrl->ControlSettingsPanel->AddComponent<ControlSettings>();
    float y = -200;
    // The typed parameter is what lets a row pass nullptr: handed straight to the template,
    // nullptr would fail type deduction. Nine steps of 122 take `y` from -200 to -1298, so the
    // reset button ends at -1398 in a card of 1560.
    auto row = [&](const char* name, const char* caption, void (ControlSettings::*handler)(float)) {
        SliderBinder* b = MakeSliderRow(card, name, caption, y, c, handler);
        y -= kRowHeight + 10;
        return b;
    };
    c->MinCoinMergeAmountBinder = row("MinCoinMergeAmount", "Merge size", &ControlSettings::OnMinMergeAmountChange);
    c->MinSellAmountBinder = row("MinSellAmount", "Sell size", &ControlSettings::OnMinSellAmountChange);
    c->JokerBuyPriceBinder = row("JokerBuyPrice", "Joker price", &ControlSettings::OnJokerBuyPriceChange);
    c->StartMoneyBinder = row("StartMoney", "Start money", &ControlSettings::OnStartGameMoneyChange);
    c->MaxCoinValuePossibilityBinder =
        row("MaxCoinValuePossibility", "Top coin %", &ControlSettings::OnMaxCoinValuePossibilityChange);
    c->CoinMoveSpeedBinder = row("CoinMoveSpeed", "Flight time", &ControlSettings::OnCoinMoveSpeedChange);
    c->CoinMoveDelayBinder = row("CoinMoveDelay", "Stagger", &ControlSettings::OnCoinMoveDelayChange);
    // These two rows have no handler, so a drag updates the value text and calls nothing on
    // ControlSettings. Their binders are still stored for use from there.
    c->GameMaxCoinValueBinder = row("GameMaxCoinValue", "Top coin", nullptr);
    c->GameMinCoinValueBinder = row("GameMinCoinValue", "Lowest coin", nullptr);
    // Wired to the ControlSettings component directly, whereas the camera panel's reset goes
    // through the controller.
    MakeButton("ControlSettingsReset", card, kTop, {0, y - 40}, {500, 120}, "Reset controls", 44, kRed)
        ->onClick.AddListener([c] { c->OnResetButtonClicked(); }, c);
}

}  // namespace

void BuildSettingsObjects() {
    engine::Runtime& rt = engine::Runtime::Current();
    const bool development = rt.options().development;
    // Components are added first and get their fields afterwards, so code in this batch must not
    // count on an Awake having run.
    rt.Batch([&] {
        Object* canvas = scenes::MakeCanvas(kSettingsCanvasName, 25);
        auto* ctrl = canvas->AddComponent<SettingsPanelController>();
        ctrl->GamePlayCanvas = GamePlayCanvas();
        BuildMainPanel(canvas, ctrl, development);
        // The camera and control panels are built in every build. The development flag decides
        // just whether the main panel has the buttons that open them.
        BuildCameraPanel(canvas, ctrl);
        BuildControlPanel(canvas, ctrl);

        // The gear: in the money group, right of the money counter.
        Object* group = HudGroup(HudSlot::MoneyGear);
        // Both the playing canvas and the money group are needed. If either is missing, the panels
        // still exist but there is no gear to open them.
        if (ctrl->GamePlayCanvas && group) {
            // The gear is a child of the HUD's group, not of the settings canvas, so its place and
            // visibility follow that group while its click calls the controller on the other
            // canvas.
            Object* gear = Rect(kSettingsPanelButtonName, group, kCentre, MoneyGearPosition(1),
                                {kMinButtonUnits, kMinButtonUnits});
            auto* button = scenes::AddButton(gear, AddImage(gear, "gear", kInk, true));
            button->onClick.AddListener([ctrl] { ctrl->OnSettingsButtonClicked(); }, ctrl);
        } else {
            engine::Debug::LogWarning("Settings: the scene has no playing screen; the settings cannot be opened");
        }
    });
}

}  // namespace ui
