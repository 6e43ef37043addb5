#include "scenes/BoardScene.h"

#include <string>

#include "board/Coin.h"
#include "board/CoinMaker.h"
#include "board/GridManager.h"
#include "board/MyObjectPool.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/resources/resources.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "levels/LevelManager.h"
#include "levels/LevelResource.h"
#include "levels/LevelSpecificProperties.h"
#include "scenes/BoardFraming.h"
#include "scenes/BoardTemplates.h"

namespace board {

namespace {

/// Coins made when the pool is first filled (an authored first board holds about 50).
constexpr float kCoinPoolCount = 60;

// The fixed camera looks down on the board at 75° from straight ahead; BoardFraming
// places it along that view so the board fills the screen between the goal bar and
// the buttons, for any window size.
const engine::Vec3 kCameraEuler{75, 0, 0};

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
        // ---- camera and light ----
        engine::Object* camObj = engine::Object::Create("Main Camera");
        camObj->tag = "MainCamera";
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->fieldOfView = 60;
        camObj->transform()->SetEulerAngles(kCameraEuler);
        camObj->AddComponent<BoardFraming>();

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

const nlohmann::json& FallbackLevelData() {
    static const nlohmann::json data = [] {
        nlohmann::json d;
        d["Ysize"] = 7;
        d["Xsize"] = 6;
        d["Yoffset"] = kCellSpacing;
        d["Xoffset"] = kCellSpacing;
        d["_defaultGridData"] = nlohmann::json::array();
        // Column-major like every board; rows 3 and 5 carry the two tutorial paths.
        const int values[] = {1, 3, 1, 2, 3, 1, 2};
        for (int c = 0; c < 6; ++c)
            for (int r = 0; r < 7; ++r) {
                const bool first = r == 3 && c >= 1 && c <= 3;
                const bool second = r == 5 && c >= 3;
                const int v = first ? 2 : second ? 3 : values[(r + c) % 7];
                d["_defaultGridData"].push_back({{"Value", v}, {"Amount", 1}, {"IsTutorialCoin", first || second}});
            }
        d["TargetHolders"] = nlohmann::json::array(
            {{{"Targets", {{{"CoinValue", 2}, {"CoinAmount", 6}}, {{"CoinValue", 3}, {"CoinAmount", 4}}}},
              {"LevelCoinMinValue", 1},
              {"LevelCoinMaxValue", 4}}});
        d["Tutorials"] = nlohmann::json::array({{{"CoinValue", 2}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 2}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 3}, {"StackAmount", 3}, {"LastTutorial", false}},
                                                {{"CoinValue", 3}, {"StackAmount", 3}, {"LastTutorial", true}}});
        return d;
    }();
    return data;
}

}  // namespace board
