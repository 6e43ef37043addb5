// Board part of the game scene (see BoardScene.h).
#include "scenes/BoardScene.h"

#include <string>

#include "board/Coin.h"
#include "board/CoinController.h"
#include "board/CoinInputManager.h"
#include "board/CoinMaker.h"
#include "board/GamePlayManager.h"
#include "board/GridManager.h"
#include "board/MergeManager.h"
#include "board/MyObjectPool.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "engine/ui/ui.h"
#include "levels/LevelManager.h"
#include "levels/LevelResource.h"
#include "levels/LevelSpecificProperties.h"
#include "scenes/BoardTemplates.h"
#include "scenes/Palette.h"
#include "scenes/UiBuild.h"
#include "scenes/UiScene.h"
#include "ui/HudPlacer.h"

namespace board {

namespace {

/// Coins made when the pool is first filled (an authored first board holds about 50).
constexpr float kCoinPoolCount = 60;

void ReadLevelOrder(LevelManager* manager) {
    const nlohmann::json* order = engine::Resources::Load("LevelOrder");
    bool ok = order && order->is_object() && order->contains("LevelResourcePaths") &&
              (*order)["LevelResourcePaths"].is_array() && !(*order)["LevelResourcePaths"].empty();
    if (ok) {
        for (const auto& e : (*order)["LevelResourcePaths"]) {
            if (e.is_string())
                manager->LevelResourcePaths.push_back(e.get<std::string>());
            else if (e.is_number_integer())
                manager->LevelResourcePaths.push_back(std::to_string(e.get<int>()));
            else
                ok = false;
        }
        if (order->contains("RepeatStartingLevel") && (*order)["RepeatStartingLevel"].is_number_integer())
            manager->RepeatStartingLevel = (*order)["RepeatStartingLevel"].get<int>();
    }
    if (!ok) {
        engine::Debug::LogWarning("Board: the level order resource \"LevelOrder\" is missing or malformed; "
                                  "playing levels 1/2/3/4");
        manager->LevelResourcePaths = {"1", "2", "3", "4"};
        manager->RepeatStartingLevel = 0;
    }
}

}  // namespace

void BuildBoardObjects() {
    RegisterBoardLayers();
    engine::Runtime& rt = engine::Runtime::Current();
    rt.Batch([&rt] {
        // ---- light (the cameras are the camera part's) ----
        engine::Object* lightObj = engine::Object::Create("Directional Light");
        lightObj->transform()->SetEulerAngles({50, -30, 0});
        auto* light = lightObj->AddComponent<engine::Light>();
        light->shadows = engine::Light::Shadows::Soft;

        // ---- the catch surface of the dragging ray: its top face is the board plane ----
        engine::Object* wall = engine::Object::Create("CatchSurface");
        wall->layer = kWallLayer;
        auto* box = wall->AddComponent<engine::BoxCollider>();
        box->center = {0, -0.05f, 0};
        box->size = {60, 0.1f, 60};

        // ---- board managers ----
        engine::Object* boardObj = engine::Object::Create("Board");
        boardObj->AddComponent<GridManager>();
        auto* pool = boardObj->AddComponent<MyObjectPool>();
        pool->_count = kCoinPoolCount;
        pool->AddKind(Coin::kPoolName, [] { return MakeCoin(); });

        // ---- levels ----
        engine::Object* environment = engine::Object::Create("Environment");
        engine::Object* levelsObj = engine::Object::Create("LevelManager");
        auto* levels = levelsObj->AddComponent<LevelManager>();
        levels->EnvironmentPosition = environment->transform();
        levels->BuildType = rt.options().development ? LevelManager::BuildTypes::DEVELOPMENT
                                                     : LevelManager::BuildTypes::RELEASE;
        levels->LevelTemplate = InstantiateLevel;
        ReadLevelOrder(levels);
    });
}

engine::Object* InstantiateLevel(const std::string& entry, const std::string& path, const nlohmann::json& data) {
    return engine::Runtime::Current().Batch([&] {
        engine::Object* level = engine::Object::Create("Level-" + entry);
        auto* resource = level->AddComponent<LevelResource>();
        resource->Entry = entry;
        resource->Path = path;
        resource->Data = data;
        // Per-level zoom limits, when the resource carries them (applied as the level is enabled).
        if (auto props = LevelSpecificPropertiesScriptable::FromLevel(data, path))
            level->AddComponent<LevelSpecificProperties>()->Properties = *props;

        engine::Object* makerObj = engine::Object::Create("CoinMaker");
        makerObj->transform()->SetParent(level->transform(), false);
        auto* maker = makerObj->AddComponent<CoinMaker>();
        maker->Ysize = data["Ysize"].get<float>();
        maker->Xsize = data["Xsize"].get<float>();
        maker->Yoffset = data["Yoffset"].get<float>();
        maker->Xoffset = data["Xoffset"].get<float>();
        maker->_gridCellTemplate = [] { return MakeGridCell(); };
        for (const auto& e : data["_defaultGridData"]) {
            GridData cell;
            cell.Value = e["Value"].get<int>();
            cell.Amount = e["Amount"].get<int>();
            cell.IsTutorialCoin = e.value("IsTutorialCoin", false);
            maker->_defaultGridData.push_back(cell);
        }
        return level;
    });
}

// ============================================================ play objects

namespace {

/// The merge button's place: the middle of the HUD's merge row (ui::HudSlot::Merge;
/// the shuffle button shares the row); without the HUD, the bottom centre of a
/// canvas of its own.
constexpr engine::Vec2 kMergeButtonSize{340, ui::kMinButtonUnits};
using scenes::palette::kMergeButtonColor;
using scenes::palette::kNoMergeColor;

engine::Object* MakeUiObject(const char* name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos,
                             engine::Vec2 size) {
    return scenes::OnUiLayer(scenes::Rect(name, parent, anchor, pos, size));
}

/// The button's caption, centred over it.
void AddLabel(engine::Object* parent, const char* text, engine::Vec2 size) {
    scenes::OnUiLayer(scenes::Label("Label", parent, scenes::kCentre, {0, 0}, size, text, 56));
}

}  // namespace

void BuildPlayObjects() {
    RegisterBoardLayers();

    engine::Object* hub = engine::Object::Create("GamePlayManager");
    hub->AddComponent<GamePlayManager>();

    engine::Object* inputObj = engine::Object::Create("CoinInputManager");
    auto* input = inputObj->AddComponent<CoinInputManager>();
    input->_coinLayer = 1 << kCoinLayer;
    input->_wallLayer = 1 << kWallLayer;
    input->_maxDistance = kMaxDistance;
    // The rays go through the board's camera (built before the play objects);
    // without one they use whichever camera is main when the press comes.
    input->_cam = engine::Camera::main();

    // The drag marker: a small trigger sphere that meets the cell colliders.
    engine::Object* marker = engine::Object::Create(kDragMarkerName);
    marker->transform()->SetPosition(kMarkerParking);
    auto* sphere = marker->AddComponent<engine::SphereCollider>();
    sphere->isTrigger = true;
    sphere->radius = kMarkerRadius;
    auto* controller = marker->AddComponent<CoinController>();
    controller->_backMoveDistance = kBackMoveDistance;
    input->_coinController = controller;

    // The merge button and, in its place while no cell can merge, its inactive look,
    // on the playing screen (a canvas of their own when the HUD is absent).
    engine::Object* canvasObj = ui::HudGroup(ui::HudSlot::Merge);
    engine::Vec2 anchor = scenes::kCentre, at{0, 0};
    if (!canvasObj) {
        canvasObj = scenes::MakeCanvas("PlayCanvas", 1);
        canvasObj->AddComponent<engine::RectTransform>();
        anchor = scenes::kBottom;
        at = {0, 40 + kMergeButtonSize.y / 2};
    }

    engine::Object* noMerge = MakeUiObject(kNoMergeButtonName, canvasObj, anchor, at, kMergeButtonSize);
    auto* noMergeImage = scenes::AddImage(noMerge, "button_merge_off", kNoMergeColor, false);
    AddLabel(noMerge, "MERGE", kMergeButtonSize);

    engine::Object* buttonObj = MakeUiObject(kMergeButtonName, canvasObj, anchor, at, kMergeButtonSize);
    auto* button = scenes::AddButton(buttonObj, scenes::AddImage(buttonObj, "button_merge", kMergeButtonColor, true));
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

}  // namespace board
