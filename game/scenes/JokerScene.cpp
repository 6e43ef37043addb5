// Booster objects of the game scene. See JokerScene.h.
#include "scenes/JokerScene.h"

#include <string>

#include "board/Helper.h"
#include "board/ShuffleManager.h"
#include "core/GameStateDependency.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "goals/HammerJoker.h"
#include "goals/JokerManager.h"
#include "goals/PlusOneJoker.h"
#include "scenes/HudScene.h"
#include "scenes/UiBuild.h"

namespace jokers {
namespace {

using engine::Color;
using engine::Object;
using engine::Vec2;

// ---- layout (canvas units, relative to the bottom centre of the playing screen) ----
constexpr float kRowY = 150;  // centre line of the lower row, below the merge button
constexpr Vec2 kJokerSize{230, 230};
constexpr float kJokerX = 300;  // the hammer at -x, the plus-one at +x
constexpr Vec2 kCrossSize{90, 90};
constexpr float kCrossOffset = 95;  // from the joker's centre, toward the screen's outer edge and up
constexpr Vec2 kPictureSize{200, 200};
constexpr engine::Vec3 kPictureScale{1.15f, 1.15f, 1};
constexpr Vec2 kShuffleSize{300, 130};
static_assert(kRowY + kJokerSize.y / 2 < hud::kBottomReserve, "the boosters stay inside the bottom reserve");

constexpr Color kHammerColor{0.93f, 0.42f, 0.20f, 1};
constexpr Color kPlusOneColor{0.30f, 0.70f, 0.35f, 1};
constexpr Color kDisabledColor{0.45f, 0.45f, 0.50f, 0.9f};
constexpr Color kCrossColor{0.85f, 0.20f, 0.20f, 1};
constexpr Color kShuffleColor{0.25f, 0.55f, 0.95f, 1};
constexpr Color kWhite{1, 1, 1, 1};

Object* UiRect(const std::string& name, Object* parent, Vec2 pos, Vec2 size) {
    return uib::OnUiLayer(uib::Rect(name, parent, uib::kCentre, pos, size));
}

/// A full-size look of a joker button (no pointer: the button's own image takes it).
Object* Look(const std::string& name, Object* button, const std::string& sprite, Color color, const std::string& title) {
    Object* o = uib::OnUiLayer(uib::FullRect(name, button));
    uib::AddImage(o, sprite, color, false);
    uib::OnUiLayer(uib::Label("Title", o, uib::kCentre, {0, 25}, {kJokerSize.x, 90}, title, 64, kWhite));
    return o;
}

template <class Joker>
Joker* BuildJoker(Object* row, const char* name, float x, JokerBase::Types type, const std::string& title, Color color,
                  const std::string& sprite) {
    const Vec2 at{x, kRowY};
    Object* rest = UiRect(std::string(name) + "Rest", row, at, {0, 0});

    Object* buttonObj = UiRect(name, row, at, kJokerSize);
    uib::AddImage(buttonObj, "button_round", {0, 0, 0, 0.25f}, true);
    auto* button = buttonObj->AddComponent<engine::Button>();
    auto* joker = buttonObj->AddComponent<Joker>();
    joker->JokerType = type;
    joker->_initialPos = rest->GetComponent<engine::RectTransform>();
    joker->_enabledSprite = Look("Enabled", buttonObj, sprite, color, title);
    joker->_disabledSprite = Look("Disabled", buttonObj, sprite + "_off", kDisabledColor, title);
    joker->_disabledSprite->SetActive(false);
    Object* price =
        uib::OnUiLayer(uib::Label("Price", buttonObj, uib::kCentre, {0, -70}, {kJokerSize.x, 70}, "", 48, kWhite));
    joker->_priceText = price->GetComponent<engine::Text>();
    button->onClick.AddListener([joker] { joker->OnClick(); }, joker);
    return joker;
}

Object* BuildCross(Object* row, const char* name, JokerBase* joker, float x) {
    const float outward = x < 0 ? -kCrossOffset : kCrossOffset;
    Object* o = UiRect(name, row, {x + outward, kRowY + kCrossOffset}, kCrossSize);
    uib::AddImage(o, "button_cross", kCrossColor, true);
    uib::OnUiLayer(uib::Label("X", o, uib::kCentre, {0, 0}, kCrossSize, "X", 52, kWhite));
    o->AddComponent<engine::Button>()->onClick.AddListener([joker] { joker->JokerCloseButton(); }, joker);
    o->SetActive(false);
    return o;
}

Object* BuildPicture(Object* row, const char* name, const std::string& sprite, Color color, const std::string& title) {
    Object* o = UiRect(name, row, {0, kRowY}, kPictureSize);
    // The picture never takes the pointer: the cross beside it must stay pressable.
    uib::AddImage(o, sprite, color, false);
    uib::OnUiLayer(uib::Label("Title", o, uib::kCentre, {0, 0}, kPictureSize, title, 72, kWhite));
    o->SetActive(false);
    return o;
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
    Object* canvas = hud::GamePlayCanvas();
    if (!canvas) {
        canvas = uib::MakeCanvas("BoosterCanvas", 1);
        canvas->AddComponent<engine::RectTransform>();
    }
    // A zero-size parent at the bottom centre: its children's anchored positions are
    // their local positions, which is where JokerManager puts a picture over its button.
    Object* row = uib::OnUiLayer(uib::Rect("BoosterRow", canvas, uib::kBottom, {0, 0}, {0, 0}));

    auto* hammer = BuildJoker<HammerJoker>(row, kHammerJokerName, -kJokerX, JokerBase::Types::hammer, "HAMMER",
                                           kHammerColor, "joker_hammer");
    auto* plusOne = BuildJoker<PlusOneJoker>(row, kPlusOneJokerName, kJokerX, JokerBase::Types::plusOne, "+1",
                                             kPlusOneColor, "joker_plus_one");

    Object* hammerPicture = BuildPicture(row, kHammerPictureName, "joker_hammer", kHammerColor, "HAMMER");
    Object* plusOnePicture = BuildPicture(row, kPlusOnePictureName, "joker_plus_one", kPlusOneColor, "+1");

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

    Object* shuffleObj = UiRect(kShuffleButtonName, row, {0, kRowY}, kShuffleSize);
    uib::AddImage(shuffleObj, "button_shuffle", kShuffleColor, true);
    uib::OnUiLayer(uib::Label("Label", shuffleObj, uib::kCentre, {0, 0}, kShuffleSize, "SHUFFLE", 52, kWhite));
    auto* shuffleButton = shuffleObj->AddComponent<engine::Button>();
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

    Object* helperObj = Object::Create("Helper");
    helperObj->AddComponent<Helper>();
    helperObj->AddComponent<HintTimeLimit>();
}

}  // namespace jokers
