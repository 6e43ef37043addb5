// UI part of the game scene (see UiScene.h). Layout values live here, the
// behaviour in the managers.
#include "scenes/UiScene.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "board/MyObjectPool.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "goals/MoneyManager.h"
#include "goals/TargetCoin.h"
#include "goals/TargetManager.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"
#include "ui/GoalProgressText.h"
#include "ui/HudPlacer.h"
#include "ui/MyUiManager.h"
#include "ui/ResourcePanelUI.h"
#include "ui/StageCompleteController.h"
#include "ui/StageFailController.h"
#include "ui/UIManager.h"

namespace ui {

using engine::Color;
using engine::Object;
using engine::RectTransform;
using engine::Vec2;

namespace {

using namespace scenes::palette;

// The HUD's buttons and their drawn icons (HUD units).
const Vec2 kButton{kMinButtonUnits, kMinButtonUnits};
const Vec2 kIcon{104, 104};
const Vec2 kMoneySize{330, 130};
/// An "off" icon: dimmed, so the switch reads as off at a glance.
constexpr Color kIconOff{0.95f, 0.45f, 0.42f, 1};

// The scene parts' UI builders.
using scenes::AddImage;
using scenes::FullRect;
using scenes::kCentre;
using scenes::kTop;
using scenes::kTopLeft;
using scenes::kTopRight;
using scenes::Label;
using scenes::MakeButton;
using scenes::MakeCanvas;
using scenes::Rect;

// ---- goal bar geometry (bar units; the bar rests at scale 7 in its group) ----
constexpr Vec2 kBarSize{100, 24};          // 700 x 168 HUD units at rest
const Vec2 kEntrySize{96, 130};            // an entry sits at scale 1/6 in the row
constexpr float kBarRestScale = 7;
// The bar at the top of the goal group, the progress line under it.
constexpr float kBarRestY = 108 - kBarSize.y * kBarRestScale / 2;
constexpr float kProgressY = -108 + 20;
static_assert(kBarRestY - kBarSize.y * kBarRestScale / 2 > kProgressY + 20, "the progress line stands under the bar");

// ---- reward pop-up geometry (pop-up units; the pop-up opens to scale 17) ----
const Vec2 kPopUpSize{54, 66};

/// Builds one goal-bar entry (pool kind "targetCoin").
Object* MakeTargetCoin() {
    Object* o = Rect("TargetCoin", nullptr, kCentre, {0, 0}, kEntrySize);
    auto* entry = o->AddComponent<TargetCoin>();
    Object* pic = Rect("CoinImage", o, kTop, {0, -45}, {84, 84});
    entry->coinImage = AddImage(pic, "coin", kWhite, false);
    entry->_myValueTEXT = Label("Value", pic, kCentre, {0, 0}, {84, 84}, "0", 40, kInk)->GetComponent<engine::Text>();
    entry->_mergeAmountText =
        Label("Amount", o, {0.5f, 0}, {0, 22}, {96, 44}, "0", 36, kInk)->GetComponent<engine::Text>();
    Object* tick = Rect("CheckMark", o, {0.5f, 0}, {0, 22}, {44, 44});
    AddImage(tick, "tick", kGreen, false);
    tick->SetActive(false);
    entry->_checkMark = tick;
    auto* confetti = o->AddComponent<engine::ParticleSystem>();
    confetti->startColor = kGold;
    confetti->burstCount = 24;
    confetti->startSize = 6;
    confetti->startSpeed = 120;
    entry->_confetti = confetti;
    // Picture k shows the coins of value k + 1 (the entry asks for (value − 1) mod m),
    // so the goal shows the same colour as the board's coins of its value.
    const int m = engine::Resources::Count("CoinMaterials");
    for (int k = 0; k < m; ++k) entry->_sprites.push_back("CoinMaterials/New Material " + std::to_string((k + 1) % m));
    return o;
}

Object* MakeCash() {
    Object* o = Rect("Cash", nullptr, kCentre, {0, 0}, {70, 44});
    AddImage(o, "cash", kCash, false);
    return o;
}

/// Registers the HUD's pool kinds once every object of the scene exists.
class HudPoolKinds : public engine::Component {
public:
    void Awake() override {
        auto* pool = MyObjectPool::Instance ? MyObjectPool::Instance
                                            : gameObject()->runtime()->FindObjectOfType<MyObjectPool>();
        if (!pool) {
            engine::Debug::LogWarning("HUD: no object pool in this scene; the goal bar and the cash stay empty");
            return;
        }
        pool->AddKind(TargetCoin::kPoolName, MakeTargetCoin);
        pool->AddKind(MoneyManager::kCashPoolName, MakeCash);
    }
};

// ---- screens ----

// The end screens' card: title over the button, clear of the goal bar and the button row.
const Vec2 kEndCardSize{880, 560};

Object* BuildMainMenu() {
    Object* canvas = MakeCanvas(kMainMenuCanvasName, 5);
    // Nothing here takes the pointer: the first press goes to the board and starts play.
    // The title and the call to play share the caption band (HudSlot::Caption): over
    // the board in portrait, in the left column in landscape. The call stands on a
    // dark band so it reads over whatever is behind it.
    Object* band = MakeHudGroup("MenuCaption", canvas, HudSlot::Caption);
    Label("Title", band, kCentre, {0, 40}, {kHudWidthUnits, 80}, "coinstack", 76, kGold);
    Object* call = Rect("TapToPlayBand", band, kCentre, {0, -42}, {480, 76});
    AddImage(call, "panel", kTapToPlayBand, false);
    Label("TapToPlay", call, kCentre, {0, 0}, {480, 76}, "Tap to play", 54);
    return canvas;
}

/// An end screen: a dim over everything, a card with a title and one button.
template <class Controller, class OnClick>
Object* BuildEndScreen(const char* canvasName, const std::string& prefix, const char* title, Color titleColor,
                       const char* buttonName, const char* caption, Color buttonColor, OnClick onClick) {
    Object* canvas = MakeCanvas(canvasName, 6);
    auto* ctrl = canvas->AddComponent<Controller>();
    Object* back = FullRect(prefix + "Background", canvas);
    AddImage(back, "dark", kEndDim, true);
    Object* card = Rect(prefix + "Card", canvas, kCentre, {0, 0}, kEndCardSize);
    AddImage(card, "panel", kPanel, false);
    Label(prefix + "Title", card, kCentre, {0, 130}, {820, 140}, title, 84, titleColor);
    MakeButton(buttonName, card, kCentre, {0, -130}, {460, 150}, caption, 64, buttonColor)
        ->onClick.AddListener([ctrl, onClick] { onClick(ctrl); }, ctrl);
    canvas->SetActive(false);
    return canvas;
}

Object* BuildStageComplete() {
    return BuildEndScreen<StageCompleteController>(
        kStageCompleteCanvasName, "StageComplete", "Level complete!", kGold, kNextButtonName, "Next", kGreen,
        [](StageCompleteController* c) { c->OnLevelCompleteNextButtonClicked(); });
}

Object* BuildStageFail() {
    return BuildEndScreen<StageFailController>(
        kStageFailCanvasName, "StageFail", "Level failed", kFailTitle, kRetryButtonName, "Retry", kBlue,
        [](StageFailController* c) { c->OnLevelFailRetryButtonClicked(); });
}

/// The tester panel: the refill toggle, the progress reset and the two end-screen tests.
constexpr float kTesterPanelHeight = 780;

void BuildTesterPanel(Object* canvas, UIManager* ui, MyUiManager* my) {
    // Sized to its rows, over the middle of the screen (board input is off while it is open).
    Object* panel = Rect(kTesterPanelName, canvas, kCentre, {0, 0}, {900, kTesterPanelHeight});
    AddImage(panel, "panel", kPanel, true);
    Label("TesterTitle", panel, kTop, {0, -80}, {800, 100}, "Tester settings", 60);

    Object* row = Rect("RefillRow", panel, kTop, {0, -240}, {800, 120});
    Label("RefillLabel", row, {0, 0.5f}, {260, 0}, {500, 100}, "Refill waits for the path", 40);
    Object* toggleObj = Rect(kRefillToggleName, row, {1, 0.5f}, {-90, 0}, {110, 110});
    auto* box = AddImage(toggleObj, "box", kWhite, true);
    Object* check = Rect("RefillCheck", toggleObj, kCentre, {0, 0}, {80, 80});
    auto* checkImg = AddImage(check, "tick", kGreen, false);
    auto* toggle = toggleObj->AddComponent<engine::Toggle>();
    toggle->targetGraphic = box;
    toggle->graphic = checkImg;
    toggle->SetIsOnWithoutNotify(false);  // MyUiManager sets it from the preference
    my->StateToggle = toggle;
    toggle->onValueChanged.AddListener([my, toggle](bool) { my->OnChangeToggle(toggle); }, my);

    MakeButton(kResetProgressButtonName, panel, kTop, {0, -430}, {600, 130}, "Reset progress", 48, kRed)
        ->onClick.AddListener([ui] { ui->MYOnReloadButtonClicked(); }, ui);
    MakeButton(kWinButtonName, panel, kTop, {-160, -610}, {280, 130}, "Win", 48, kGreen)
        ->onClick.AddListener([ui] { ui->OnWinButtonClicked(); }, ui);
    MakeButton(kFailButtonName, panel, kTop, {160, -610}, {280, 130}, "Fail", 48, kBlue)
        ->onClick.AddListener([ui] { ui->OnFailButtonClicked(); }, ui);
    MakeButton(kSettingsCrossName, panel, kTopRight, {-70, -70}, {100, 100}, "X", 56, kRed)
        ->onClick.AddListener([my] { my->MySettingsButtonCrossOnClick(); }, my);

    panel->SetActive(false);
    my->_mySettingsPanel = panel;
}

/// An on/off button of the top row at `x` (HUD units from the group's centre): the
/// drawn icon "icon_<look>_on" shown, "icon_<look>_off" hidden; the two looks go to
/// `onLook` and `offLook`.
/// The looks are named `look` + "On" and `look` + "Off".
engine::Button* SwitchButton(const char* name, Object* row, float x, const std::string& look, Object** onLook,
                             Object** offLook) {
    std::string icon = look;
    for (char& c : icon) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    engine::Button* button = MakeButton(name, row, kCentre, {x, 0}, kButton, "", 40, kInk);
    *onLook = Rect(look + "On", button->gameObject(), kCentre, {0, 0}, kIcon);
    AddImage(*onLook, "icon_" + icon + "_on", kWhite, false);
    *offLook = Rect(look + "Off", button->gameObject(), kCentre, {0, 0}, kIcon);
    AddImage(*offLook, "icon_" + icon + "_off", kIconOff, false);
    (*offLook)->SetActive(false);
    return button;
}

/// A button of the HUD with a drawn icon and no caption.
engine::Button* IconButton(const char* name, Object* parent, Vec2 at, const char* icon) {
    engine::Button* button = MakeButton(name, parent, kCentre, at, kButton, "", 40, kInk);
    AddImage(Rect(std::string(name) + "Icon", button->gameObject(), kCentre, {0, 0}, kIcon), icon, kWhite, false);
    return button;
}

}  // namespace

Vec2 MoneyGearPosition(int which) {
    const float half = GroupSize(HudSlot::MoneyGear).x / 2;
    return which == 0 ? Vec2{-half + kMoneySize.x / 2, 0} : Vec2{half - kButton.x / 2, 0};
}

Vec2 DebugCornerPosition(int which) {
    const float half = GroupSize(HudSlot::Debug).x / 2;
    switch (which) {
        case 0: return {-half + 90, 0};                       // the frame-rate counter, 180 wide
        case 1: return {-half + 195 + kButton.x / 2, 0};      // the console's button
        default: return {half - kButton.x / 2, 0};            // the tester's button
    }
}

namespace {

/// Level text, buttons, money counter and the goal bar with its three waypoints.
Object* BuildGamePlay(UIManager* ui, MyUiManager* my, TargetManager* targets) {
    Object* canvas = MakeCanvas(kGamePlayCanvasName, 0);

    Object* header = MakeHudGroup(HudGroupName(HudSlot::Header), canvas, HudSlot::Header);
    ui->LevelNumberText =
        Label("LevelText", header, kCentre, {0, 0}, GroupSize(HudSlot::Header), "Level 1", 56)
            ->GetComponent<engine::Text>();

    // Top row: haptics, sound, restart.
    Object* top = MakeHudGroup(HudGroupName(HudSlot::TopButtons), canvas, HudSlot::TopButtons);
    const float step = kButton.x + 15;
    SwitchButton(kHapticButtonName, top, -step, "Haptic", &ui->HapticOnImageGO, &ui->HapticOffImageGO)
        ->onClick.AddListener([ui] { ui->OnHapticButtonClicked(); }, ui);
    SwitchButton(kSoundButtonName, top, 0, "Sound", &ui->SoundOnImageGO, &ui->SoundOffImageGO)
        ->onClick.AddListener([ui] { ui->OnSoundButtonClicked(); }, ui);
    IconButton(kReloadButtonName, top, {step, 0}, "icon_restart")
        ->onClick.AddListener([ui] { ui->OnReloadButtonClicked(); }, ui);

    // Money counter and the gear (SettingsScene puts it in).
    Object* moneyGear = MakeHudGroup(HudGroupName(HudSlot::MoneyGear), canvas, HudSlot::MoneyGear);
    // The tester's button in the debug corner (shown in development builds only, by LevelManager).
    Object* debug = MakeHudGroup(HudGroupName(HudSlot::Debug), canvas, HudSlot::Debug);
    IconButton(kSettingsButtonName, debug, DebugCornerPosition(2), "icon_tester")
        ->onClick.AddListener([my] { my->MySettingButtonOnClick(); }, my);

    // Money counter: MoneyManager sits on it (the no-money pulse scales it).
    Object* counter = Rect("MoneyCounter", moneyGear, kCentre, MoneyGearPosition(0), kMoneySize);
    AddImage(counter, "pill", kInk, false);
    auto* money = counter->AddComponent<MoneyManager>();
    Object* icon = Rect("MoneyIcon", counter, {0, 0.5f}, {62, 0}, {90, 90});
    AddImage(icon, "cash", kCash, false);
    money->_moneyIcon = icon->GetComponent<RectTransform>();
    money->_coinAmountText = Label("MoneyText", counter, kCentre, {45, 0}, {220, 100}, "0", 60, kGold)
                                 ->GetComponent<engine::Text>();

    // The backdrop of the goal bar's entrance, under the bar.
    Object* animBack = FullRect("GoalAnimBackground", canvas);
    AddImage(animBack, "dark", kDim, true);
    animBack->SetActive(false);
    targets->_goalAnimBackground = animBack;

    // The waypoints of the bar's entrance: above the screen's top, its centre, and the
    // bar's place in its group (the moves go by screen position).
    Object* goal = MakeHudGroup(HudGroupName(HudSlot::Goal), canvas, HudSlot::Goal);
    Object* start = Rect("GoalStartPos", canvas, kTop, {0, 240}, {0, 0});
    Object* mid = Rect("GoalMid", canvas, kCentre, {0, 0}, {0, 0});
    Object* rest = Rect("GoalBasePos", goal, kCentre, {0, kBarRestY}, {0, 0});
    targets->_goalStartPos = start->transform();
    targets->_goalMid = mid->transform();
    targets->_goalBasePos = rest->transform();

    Object* bar = Rect("GoalBackground", goal, kCentre, {0, kBarRestY}, kBarSize);
    AddImage(bar, "goalstrip", kGoalBar, false);
    bar->transform()->SetLocalScale({kBarRestScale, kBarRestScale, kBarRestScale});
    targets->_goalBackground = bar;
    // Row and centring parent: both children of the bar, so they share its space.
    targets->_targetCoinsParent = Rect("TargetCoinsParent", bar, kCentre, {0, 0}, {0, 0});
    targets->_testParent = Rect("TargetCoinsCentre", bar, kCentre, {0, 0}, {0, 0})->transform();
    // How many of the stage's targets are done, under the bar.
    Object* progress = Label(kGoalProgressName, goal, kCentre, {0, kProgressY}, {700, 40}, "", 38, kWhite);
    progress->AddComponent<GoalProgressText>()->Text = progress->GetComponent<engine::Text>();

    // The merge and booster rows (their buttons come with the board and goals parts).
    MakeHudGroup(HudGroupName(HudSlot::Merge), canvas, HudSlot::Merge);
    MakeHudGroup(HudGroupName(HudSlot::Boosters), canvas, HudSlot::Boosters);

    // Four resource counters (hidden: the game has no resources besides money yet).
    Object* resources = Rect("ResourcePanel", canvas, kTop, {0, -420}, {900, 90});
    auto* panel = resources->AddComponent<ResourcePanelUI>();
    engine::Text** texts[] = {&panel->ResourceOneText, &panel->ResourceTwoText, &panel->ResourceThreeText,
                              &panel->ResourceFourText};
    for (int i = 0; i < 4; ++i)
        *texts[i] = Label("Resource" + std::to_string(i + 1), resources, {0.125f + 0.25f * i, 0.5f}, {0, 0}, {200, 80},
                          "0", 44)
                        ->GetComponent<engine::Text>();
    resources->SetActive(false);

    BuildTesterPanel(canvas, ui, my);
    return canvas;
}

/// The stage-complete backdrop and the reward pop-up, above every screen.
void BuildGoalPopup(TargetManager* targets) {
    Object* canvas = MakeCanvas(kGoalPopupCanvasName, 10);
    Object* back = FullRect("CompleteBG", canvas);
    AddImage(back, "dark", kDim, true);
    back->SetActive(false);
    targets->_completeBG = back;

    // Opened (scale 17) it spans 918 x 1122 units around the screen centre: under the
    // goal bar and above the merge button at the reference size.
    Object* popUp = Rect(kPopUpName, canvas, kCentre, {0, 0}, kPopUpSize);
    AddImage(popUp, "panel", kPanel, true);
    popUp->transform()->SetLocalScale({0, 0, 0});
    Object* spiral = Rect("Spiral", popUp, kCentre, {0, 6}, {80, 80});
    AddImage(spiral, "spiral", kSpiral, false);
    spiral->SetActive(false);
    Object* cash = Rect("CashSet", popUp, kCentre, {0, 6}, {600, 420});
    AddImage(cash, "cashpile", kCash, false);
    cash->transform()->SetLocalScale({0, 0, 0});
    Label("PopUpTitle", popUp, kTop, {0, -7}, {50, 8}, "Stage complete!", 5, kGold);
    // The reward between the cash and the button; the button (at its shown scale
    // 0.45) stays below the reward.
    Label("PopUpReward", popUp, kCentre, {0, -7}, {40, 6}, "+50", 4, kGold);
    engine::Button* cont = MakeButton(kContinueButtonName, popUp, {0.5f, 0}, {0, 11}, {90, 26}, "Continue", 12, kGreen);
    cont->onClick.AddListener([targets] { targets->ContinueButton(); }, targets);
    cont->gameObject()->SetActive(false);
    popUp->SetActive(false);

    targets->_popUp = popUp;
    targets->_spiral = spiral;
    targets->_cashSet = cash;
    targets->_nextTargetButton = cont->gameObject();
}

}  // namespace

void BuildUiObjects() {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    if (rt && !rt->FindObjectOfType<engine::EventSystem>())
        Object::Create("EventSystem")->AddComponent<engine::EventSystem>();

    Object* managers = Object::Create("HudManagers");
    managers->AddComponent<HudPlacer>();
    managers->AddComponent<HudPoolKinds>();
    auto* ui = managers->AddComponent<UIManager>();
    auto* my = managers->AddComponent<MyUiManager>();
    auto* targets = managers->AddComponent<TargetManager>();
    targets->_uiManager = ui;

    Object* gamePlay = BuildGamePlay(ui, my, targets);
    Object* mainMenu = BuildMainMenu();
    Object* complete = BuildStageComplete();
    Object* fail = BuildStageFail();
    BuildGoalPopup(targets);
    Object* fx = MakeCanvas(kFxCanvasName, 20);
    if (auto* money = gamePlay->GetComponentInChildren<MoneyManager>(true)) money->_canvas = fx->GetComponent<engine::Canvas>();

    ui->MainMenuCanvas = mainMenu;
    ui->GamePlayCanvas = gamePlay;
    ui->StageCompleteCanvas = complete;
    ui->StageFailCanvas = fail;
}

}  // namespace ui
