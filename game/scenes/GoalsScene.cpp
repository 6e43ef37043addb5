// Goals part of the game scene (see GoalsScene.h).
#include "scenes/GoalsScene.h"

#include <algorithm>
#include <string>

#include "board/Coin.h"
#include "board/GridCell.h"
#include "board/GridManager.h"
#include "board/Helper.h"
#include "board/ShuffleManager.h"
#include "board/UndoManager.h"
#include "core/GameStateDependency.h"
#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "persistence/LiveRecord.h"
#include "goals/HammerJoker.h"
#include "goals/JokerManager.h"
#include "goals/PlusOneJoker.h"
#include "goals/TutorialManager.h"
#include "levels/LevelResource.h"
#include "persistence/MyGameData.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"
#include "scenes/UiScene.h"
#include "ui/HudPlacer.h"

namespace goals {

using engine::Object;
using engine::Vec2;
using engine::Vec3;

bool TutorialDone() { return live_record::DoneTutorial(); }

// ============================================================ tutorial
namespace {

using namespace scenes::palette;
// The tutorial's dims over HUD groups (HUD units from the group's centre): the
// button rows from the merge row's top to the booster row's bottom, the goal bar
// with the header over it. The booster row stands under the merge row and the
// header over the goal bar in every layout (ui/HudLayout.h).
/// A dim over the group of `slot` and the group `next` to it (below: `down`), as a
/// child of the first: its centre and size in the first group's units.
void DimOver(ui::HudSlot slot, ui::HudSlot next, bool down, Vec2& at, Vec2& size) {
    const Vec2 a = ui::GroupSize(slot), b = ui::GroupSize(next);
    size = {std::max(a.x, b.x), a.y + ui::kGapUnits + b.y};
    at = {0, down ? a.y / 2 - size.y / 2 : -a.y / 2 + size.y / 2};
}
const Vec2 kFingertip{0.5f, 0.96f};  // where the hand picture's finger ends (rect units, y up)

/// Keeps the hand's waypoints over the tutorial cells and the merge button.
class TutorialWaypoints : public engine::Component {
public:
    HandController* hand = nullptr;

    void LateUpdate() override {
        if (TutorialDone() || !hand || !TutorialManager::Instance) return;
        FindCells();
        const auto* cam = engine::Camera::main();
        auto place = [&](size_t gesture, size_t index, GridCell* cell) {
            if (!cell || !cam || gesture >= hand->P_Holder.size()) return;
            auto& list = hand->P_Holder[gesture].Position;
            if (index >= list.size() || !list[index]) return;
            const Vec3 s = cam->WorldToScreenPoint(cell->transform()->position() + Vec3(0, 0.3f, 0));
            list[index]->SetPosition({s.x, s.y, 0});
        };
        // First stack: [1] start, [0] end.
        if (!first_.empty()) {
            place(0, 1, first_.front());
            place(0, 0, first_.back());
        }
        // Second stack: [0] start, [1] middle, [2] end.
        for (size_t i = 0; i < second_.size() && i < 3; ++i) place(2, i, second_[i]);
        // Merge: the fingertip on the merge button's lower right, beside its caption,
        // so the hand never covers the word it asks the player to press.
        if (Object* b = engine::Runtime::Current().Find("MergeButton")) {
            if (hand->P_Holder.size() > 1 && !hand->P_Holder[1].Position.empty() && hand->P_Holder[1].Position[0]) {
                Vec3 at = b->transform()->position();
                if (auto* rt = b->GetComponent<engine::RectTransform>()) {
                    const auto r = rt->ScreenRect();
                    at = {r.x + r.w * 0.80f, r.y + r.h * 0.70f, 0};
                }
                hand->P_Holder[1].Position[0]->SetPosition(at);
            }
        }
    }

private:
    // The authored tutorial cells of each stacking step, in board order.
    void FindCells() {
        auto alive = [](const std::vector<GridCell*>& v) {
            return !v.empty() && std::all_of(v.begin(), v.end(), [](GridCell* c) { return c && !c->IsDestroyed(); });
        };
        if (alive(first_) && alive(second_)) return;
        first_.clear();
        second_.clear();
        auto* tm = TutorialManager::Instance;
        tm->LoadTutorials();
        if (!GridManager::Instance || tm->Tutorials.size() < 3) return;
        auto* level = engine::Runtime::Current().FindObjectOfType<LevelResource>();
        if (!level) return;
        const auto it = level->Data.find("_defaultGridData");
        if (it == level->Data.end() || !it->is_array()) return;
        const auto& cells = GridManager::Instance->AllGridCells;
        const int v0 = tm->Tutorials[0].CoinValue, v2 = tm->Tutorials[2].CoinValue;
        for (size_t i = 0; i < cells.size() && i < it->size(); ++i) {
            const auto& e = (*it)[i];
            if (!e.is_object() || !e.value("IsTutorialCoin", false)) continue;
            const int v = e.value("Value", 0);
            if (v == v0) first_.push_back(cells[i]);
            else if (v == v2) second_.push_back(cells[i]);
        }
    }
    std::vector<GridCell*> first_, second_;
};

Object* Waypoint(const std::string& name, Object* parent) {
    return scenes::Rect(name, parent, scenes::kCentre, {0, 0}, {10, 10});
}

}  // namespace

void BuildTutorialObjects() {
    Object* canvas = scenes::MakeCanvas(kTutorialCanvasName, 8);
    Object* root = scenes::FullRect("TutorialRoot", canvas);

    // Overlays let the pointer through: the board stays playable under them.
    Object* stackDark1 = scenes::FullRect("StackTutoDark_1", root);
    scenes::AddImage(stackDark1, "dark", kDim, false);
    stackDark1->SetActive(false);
    // Second stack: dims the button rows (the merge row and the booster row under
    // it, in every layout) so the eye goes to the board.
    Vec2 at, size;
    Object* stackDark2 = ui::MakeHudGroup("StackTutoDark_2", root, ui::HudSlot::Merge);
    DimOver(ui::HudSlot::Merge, ui::HudSlot::Boosters, true, at, size);
    scenes::AddImage(scenes::Rect("Dim", stackDark2, scenes::kCentre, at, size), "dark", kDim, false);
    stackDark2->SetActive(false);
    // Merge steps: dims the header and the goal bar over it, so the eye goes to the
    // merging cell and the button. It used to dim everything above the button
    // row, the board's cells with it, the merging cell too.
    Object* mergeDark = ui::MakeHudGroup("MergeTutoDark", root, ui::HudSlot::Goal);
    DimOver(ui::HudSlot::Goal, ui::HudSlot::Header, false, at, size);
    scenes::AddImage(scenes::Rect("Dim", mergeDark, scenes::kCentre, at, size), "dark", kDim, false);
    mergeDark->SetActive(false);

    // The captions stand in the HUD's caption band (ui::HudSlot::Caption), clear of the board.
    Object* band = ui::MakeHudGroup("TutorialCaption", root, ui::HudSlot::Caption);
    const Vec2 bandSize = ui::GroupSize(ui::HudSlot::Caption);
    Object* stackText =
        scenes::Label("SelectAndDragText", band, scenes::kCentre, {0, 0}, bandSize, kStackCaptionText, 64, kWhite);
    stackText->SetActive(false);
    Object* mergeText =
        scenes::Label("ClickToMergeText", band, scenes::kCentre, {0, 0}, bandSize, kMergeCaptionText, 64, kWhite);
    mergeText->SetActive(false);
    Object* doneText = scenes::Label("TutorialDoneText", band, scenes::kCentre, {0, 0}, bandSize, kTutorialDoneText, 56, kGold);
    doneText->SetActive(false);

    // The hand and its waypoints (screen points under the canvas).
    Object* hand = scenes::Rect("TutorialHand", root, scenes::kCentre, {0, 0}, {110, 140});
    scenes::AddImage(hand, "hand", kHand, false);
    // The pivot is the fingertip: the waypoints are where the finger touches, the
    // hand hangs below them (and its press pulse scales about the tip).
    hand->GetComponent<engine::RectTransform>()->pivot = kFingertip;
    auto* hc = hand->AddComponent<HandController>();
    hand->transform()->SetLocalScale(hc->myDefaultScale);
    Object* points = scenes::FullRect("HandWaypoints", root);
    hc->P_Holder.resize(3);
    hc->P_Holder[0].Position = {Waypoint("Stack1End", points)->transform(),
                                Waypoint("Stack1Start", points)->transform()};
    hc->P_Holder[1].Position = {Waypoint("MergePoint", points)->transform()};
    hc->P_Holder[2].Position = {Waypoint("Stack2Start", points)->transform(),
                                Waypoint("Stack2Middle", points)->transform(),
                                Waypoint("Stack2End", points)->transform()};
    hand->SetActive(false);

    // A pointer-following cursor for recording videos; off unless switched on.
    Object* cursor = scenes::Rect("CpiVideosHand", root, scenes::kCentre, {0, 0}, {110, 140});
    scenes::AddImage(cursor, "hand", kVideoHand, false);
    cursor->AddComponent<CpiVideosHand>()->parentCanvas = canvas->GetComponent<engine::Canvas>();
    cursor->SetActive(false);

    Object* managerObj = Object::Create("TutorialManager");
    auto* tm = managerObj->AddComponent<TutorialManager>();
    tm->_stackTutoDark_1 = stackDark1;
    tm->_stackTutoDark_2 = stackDark2;
    tm->_mergeTutoDark = mergeDark;
    tm->_selectAndDragTEXT = stackText;
    tm->_clickToMergeTEXT = mergeText;
    tm->_tutorialDoneTEXT = doneText;
    tm->_hand = hc;
    managerObj->AddComponent<TutorialWaypoints>()->hand = hc;
}


// ============================================================ booster row
namespace {

using engine::Color;

// ---- layout (HUD units, from the centre of the booster row, ui::HudSlot::Boosters) ----
// [X][hammer]  [undo]  [plus-one][X]: each cross at the outer side of its booster,
// the middle left to the undo button.
constexpr float kRowY = 0;
constexpr Vec2 kJokerSize{200, 200};
constexpr float kJokerX = 190;  // the hammer at -x, the plus-one at +x
constexpr Vec2 kCrossSize{ui::kMinButtonUnits, ui::kMinButtonUnits};
constexpr float kCrossX = 375;  // from the row's centre, outward
constexpr Vec2 kPictureSize{180, 180};
constexpr engine::Vec3 kPictureScale{1.15f, 1.15f, 1};
/// The shuffle button: in the merge row, right of the merge button (HUD units from the row's centre).
constexpr Vec2 kShuffleSize{240, ui::kMinButtonUnits};
constexpr float kShuffleX = 320;
/// The drawn icon on a booster, over its price.
constexpr Vec2 kJokerIconSize{116, 116};
/// The undo button: in the middle of the booster row, between the two boosters.
constexpr Vec2 kUndoSize{ui::kMinButtonUnits, ui::kMinButtonUnits};
constexpr Vec2 kUndoPos{0, kRowY};
static_assert(kCrossX + kCrossSize.x / 2 <= ui::kHudWidthUnits / 2, "the crosses stay inside the row");
static_assert(kJokerX + kJokerSize.x / 2 < kCrossX - kCrossSize.x / 2, "a cross stands beside its booster");
static_assert(kUndoSize.x / 2 < kJokerX - kJokerSize.x / 2, "the undo button stands between the boosters");

using namespace scenes::palette;

Object* UiRect(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    return scenes::OnUiLayer(scenes::Rect(name, parent, scenes::kCentre, pos, size));
}

/// A full-size look of a joker button (no pointer: the button's own image takes it):
/// the card of the colour with the booster's drawn icon over the price.
Object* Look(const std::string& name, Object* button, const std::string& sprite, Color color, const std::string& icon) {
    Object* o = scenes::OnUiLayer(scenes::FullRect(name, button));
    scenes::AddImage(o, sprite, color, false);
    scenes::AddImage(scenes::OnUiLayer(scenes::Rect("Icon", o, scenes::kCentre, {0, 22}, kJokerIconSize)), icon, kWhite,
                     false);
    return o;
}

template <class Joker>
Joker* BuildJoker(Object* row, const char* name, float x, JokerBase::Types type, const std::string& icon, Color color,
                  const std::string& sprite) {
    const Vec2 at{x, kRowY};
    Object* rest = UiRect(std::string(name) + "Rest", row, at, {0, 0});

    Object* buttonObj = UiRect(name, row, at, kJokerSize);
    auto* button = scenes::AddButton(buttonObj, scenes::AddImage(buttonObj, "button_round", kJokerBack, true));
    auto* joker = buttonObj->AddComponent<Joker>();
    joker->JokerType = type;
    joker->_initialPos = rest->GetComponent<engine::RectTransform>();
    joker->_enabledSprite = Look("Enabled", buttonObj, sprite, color, icon);
    joker->_disabledSprite = Look("Disabled", buttonObj, sprite + "_off", kDisabledColor, icon);
    joker->_disabledSprite->SetActive(false);
    Object* price =
        scenes::OnUiLayer(scenes::Label("Price", buttonObj, scenes::kCentre, {0, -62}, {kJokerSize.x, 56}, "", 44, kWhite));
    joker->_priceText = price->GetComponent<engine::Text>();
    button->onClick.AddListener([joker] { joker->OnClick(); }, joker);
    return joker;
}

Object* BuildCross(Object* row, const char* name, JokerBase* joker, float x) {
    Object* o = UiRect(name, row, {x < 0 ? -kCrossX : kCrossX, kRowY}, kCrossSize);
    // The round red button draws its own white X.
    auto* button = scenes::AddButton(o, scenes::AddImage(o, "button_cross", kCrossColor, true));
    button->onClick.AddListener([joker] { joker->JokerCloseButton(); }, joker);
    o->SetActive(false);
    return o;
}

Object* BuildPicture(Object* row, const char* name, const std::string& sprite, Color color, const std::string& icon) {
    Object* o = UiRect(name, row, {0, kRowY}, kPictureSize);
    // The picture never takes the pointer: the cross beside it must stay pressable.
    scenes::AddImage(o, sprite, color, false);
    scenes::AddImage(scenes::OnUiLayer(scenes::Rect("Icon", o, scenes::kCentre, {0, 0}, kJokerIconSize)), icon, kWhite,
                     false);
    o->SetActive(false);
    return o;
}

/// The undo button, a round booster-style button with a drawn arrow, and the manager
/// behind it. Its look is greyed while there is nothing to take back.
void BuildUndoButton(Object* row) {
    Object* buttonObj = UiRect(kUndoButtonName, row, kUndoPos, kUndoSize);
    auto* button = scenes::AddButton(buttonObj, scenes::AddImage(buttonObj, "button_round", kJokerBack, true));
    auto look = [buttonObj](const char* name, Color color) {
        Object* o = scenes::OnUiLayer(scenes::FullRect(name, buttonObj));
        Object* icon = scenes::OnUiLayer(scenes::Rect("Icon", o, scenes::kCentre, {0, 14}, {96, 96}));
        scenes::AddImage(icon, "icon_undo", color, false);
        scenes::OnUiLayer(scenes::Label("Title", o, scenes::kCentre, {0, -50}, {kUndoSize.x, 40}, "UNDO", 30, color));
        return o;
    };
    Object* managerObj = Object::Create("UndoManager");
    auto* undo = managerObj->AddComponent<UndoManager>();
    undo->_undoButton = button;
    undo->_enabledLook = look("Enabled", kWhite);
    undo->_disabledLook = look("Disabled", kDisabledColor);
    undo->_enabledLook->SetActive(false);
    button->onClick.AddListener(
        [undo] {
            if (UndoManager::Instance != undo) return;
            undo->Undo();
        },
        undo);
}

/// Gives the hint timer the time limit of the target set being played: every level
/// start (first build, reload, next set) enters PLAYING.
class HintTimeLimit : public Corvane::GameStatesFactory::GameStateDependency {
public:
    void OnStateChangePlayingCallback() override {
        if (Helper::Instance) Helper::Instance->SetTimeLimit();
    }
};

}  // namespace

void BuildJokerObjects() {
    // The HUD's booster row (ui::HudSlot::Boosters); its children are anchored at its
    // centre, so their anchored positions are their local positions, which is where
    // JokerManager puts a picture over its button. Without the HUD, a canvas of their own.
    Object* row = ui::HudGroup(ui::HudSlot::Boosters);
    Object* mergeRow = ui::HudGroup(ui::HudSlot::Merge);
    if (!row || !mergeRow) {
        Object* canvas = scenes::MakeCanvas("BoosterCanvas", 1);
        canvas->AddComponent<engine::RectTransform>();
        row = scenes::OnUiLayer(scenes::Rect("BoosterRow", canvas, scenes::kBottom, {0, 150}, {0, 0}));
        mergeRow = scenes::OnUiLayer(scenes::Rect("ShuffleRow", canvas, scenes::kBottom, {0, 340}, {0, 0}));
    }

    auto* hammer = BuildJoker<HammerJoker>(row, kHammerJokerName, -kJokerX, JokerBase::Types::hammer, "icon_hammer",
                                           kHammerColor, "joker_hammer");
    auto* plusOne = BuildJoker<PlusOneJoker>(row, kPlusOneJokerName, kJokerX, JokerBase::Types::plusOne,
                                             "icon_plus_one", kPlusOneColor, "joker_plus_one");

    Object* hammerPicture = BuildPicture(row, kHammerPictureName, "joker_hammer", kHammerColor, "icon_hammer");
    Object* plusOnePicture = BuildPicture(row, kPlusOnePictureName, "joker_plus_one", kPlusOneColor, "icon_plus_one");

    hammer->_crossButton = BuildCross(row, kHammerJokerCrossName, hammer, -kJokerX);
    plusOne->_crossButton = BuildCross(row, kPlusOneJokerCrossName, plusOne, kJokerX);

    Object* managerObj = Object::Create("JokerManager");
    auto* manager = managerObj->AddComponent<JokerManager>();
    manager->HammerJoker = hammer;
    manager->PlusOneJoker = plusOne;
    manager->_hammerObject = hammerPicture;
    manager->_plusOneObject = plusOnePicture;
    manager->_hammerObjDefaultScale = kPictureScale;
    manager->_plusOneObjDefaultScale = kPictureScale;
    manager->_currentScale = kPictureScale;
    // Why a booster did nothing: a line in the caption band, where the menu's title
    // and "Tap to play" stand (the menu is gone once a booster can be pressed).
    Object* hud = ui::GamePlayCanvas();
    Object* messageBand = hud ? ui::MakeHudGroup("JokerMessageBand", hud, ui::HudSlot::Caption) : row;
    Object* message = UiRect(kJokerMessageName, messageBand, {0, 0}, {ui::kHudWidthUnits, 90});
    scenes::AddImage(message, "panel", kMessageBand, false);
    Object* messageText = scenes::OnUiLayer(scenes::Label("Text", message, scenes::kCentre, {0, 0}, {ui::kHudWidthUnits, 90}, "", 44, kWhite));
    message->SetActive(false);
    manager->_messageObject = message;
    manager->_messageText = messageText->GetComponent<engine::Text>();

    Object* shuffleObj = UiRect(kShuffleButtonName, mergeRow, {kShuffleX, 0}, kShuffleSize);
    auto* shuffleButton = scenes::AddButton(shuffleObj, scenes::AddImage(shuffleObj, "button_shuffle", kShuffleColor, true));
    scenes::OnUiLayer(scenes::Label("Label", shuffleObj, scenes::kCentre, {0, 0}, kShuffleSize, "SHUFFLE", 48, kWhite));
    // Shown only once a check finds the player stuck.
    shuffleObj->SetActive(false);

    Object* shuffleManagerObj = Object::Create("ShuffleManager");
    auto* shuffle = shuffleManagerObj->AddComponent<ShuffleManager>();
    shuffle->_shuffleButton = shuffleButton;
    shuffleButton->onClick.AddListener(
        [shuffle] {
            if (ShuffleManager::Instance == shuffle) shuffle->ShuffleButtonOnClick();
        },
        shuffle);

    BuildUndoButton(row);

    Object* helperObj = Object::Create("Helper");
    helperObj->AddComponent<Helper>();
    helperObj->AddComponent<HintTimeLimit>();
}

}  // namespace goals
