// Play objects of the game scene. See PlayScene.h.
#include "scenes/PlayScene.h"

#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/GamePlayManager.h"
#include "board/MergeManager.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "scenes/BoardTemplates.h"
#include "scenes/HudScene.h"
#include "scenes/UiBuild.h"

namespace play {
namespace {

/// The merge button's place: bottom centre, in the upper row of the HUD's bottom
/// reserve (the booster and shuffle buttons share the reserve below it).
constexpr engine::Vec2 kMergeButtonSize{360, 130};
constexpr engine::Vec2 kMergeButtonPos{0, hud::kBottomReserve - 20 - kMergeButtonSize.y / 2};
constexpr engine::Color kMergeButtonColor{0.98f, 0.74f, 0.16f, 1};
constexpr engine::Color kNoMergeColor{0.45f, 0.45f, 0.5f, 0.85f};

engine::Object* MakeUiObject(const char* name, engine::Object* parent, engine::Vec2 pos, engine::Vec2 size) {
    return uib::OnUiLayer(uib::Rect(name, parent, uib::kBottom, pos, size));
}

/// The button's caption, centred over it.
void AddLabel(engine::Object* parent, const char* text, engine::Vec2 size) {
    uib::OnUiLayer(uib::Label("Label", parent, uib::kCentre, {0, 0}, size, text, 56));
}

}  // namespace

void BuildPlayObjects() {
    board::RegisterBoardLayers();

    engine::Object* hub = engine::Object::Create("GamePlayManager");
    hub->AddComponent<GamePlayManager>();

    engine::Object* inputObj = engine::Object::Create("CoinInputManager");
    auto* input = inputObj->AddComponent<CoinInputManager>();
    input->_coinLayer = 1 << board::kCoinLayer;
    input->_wallLayer = 1 << board::kWallLayer;
    input->_maxDistance = board::kMaxDistance;
    // The rays go through the board's camera (built before the play objects);
    // without one they use whichever camera is main when the press comes.
    input->_cam = engine::Camera::main();

    // The drag marker: a small trigger sphere that meets the cell colliders.
    engine::Object* marker = engine::Object::Create(kDragMarkerName);
    marker->transform()->SetPosition(board::kMarkerParking);
    auto* sphere = marker->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = board::kMarkerRadius;
    auto* controller = marker->AddComponent<CoinController>();
    controller->_backMoveDistance = board::kBackMoveDistance;
    input->_coinController = controller;

    // The merge button and, in its place while no cell can merge, its inactive look,
    // on the playing screen (a canvas of their own when the HUD is absent).
    engine::Object* canvasObj = hud::GamePlayCanvas();
    if (!canvasObj) {
        canvasObj = uib::MakeCanvas("PlayCanvas", 1);
        canvasObj->AddComponent<engine::RectTransform>();
    }

    engine::Object* noMerge = MakeUiObject(kNoMergeButtonName, canvasObj, kMergeButtonPos, kMergeButtonSize);
    auto* noMergeImage = uib::AddImage(noMerge, "button_merge_off", kNoMergeColor, false);
    AddLabel(noMerge, "MERGE", kMergeButtonSize);

    engine::Object* buttonObj = MakeUiObject(kMergeButtonName, canvasObj, kMergeButtonPos, kMergeButtonSize);
    uib::AddImage(buttonObj, "button_merge", kMergeButtonColor, true);
    auto* button = buttonObj->AddComponent<engine::Button>();
    AddLabel(buttonObj, "MERGE", kMergeButtonSize);
    // Nothing can merge before the board is built.
    buttonObj->SetActive(false);

    engine::Object* mergeObj = engine::Object::Create("MergeManager");
    auto* merge = mergeObj->AddComponent<MergeManager>();
    merge->_mergeButton = button;
    merge->_noMergeButton = noMergeImage;
    button->onClick.AddListener(
        [merge] {
            if (MergeManager::Instance == merge) merge->MergeButton();
        },
        merge);
}

}  // namespace play
