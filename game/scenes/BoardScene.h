// Board part of the game scene: camera, light, catch surface, the board managers
// (GridManager, MyObjectPool with the "coin" kind), and LevelManager with the authored
// level order (assets/LevelOrder.json). The level itself (CoinMaker and the level data)
// is instantiated by LevelManager through InstantiateLevel().
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Object;
}

namespace board {

/// Builds the board objects of the game scene (called by the game scene builder).
void BuildBoardObjects();

/// The level template: an object named "Level-<entry>" carrying LevelResource, with a
/// child "CoinMaker" configured from the resource's board part. `data` must have passed
/// LevelResource::Validate.
engine::Object* InstantiateLevel(const std::string& entry, const std::string& path,
                                 const nlohmann::json& data);

/// Adds the board commands (`set-cell`, `set tutorial`) and dump keys (`level`,
/// `levelIndex`, `levelResource`, `board`, `coinRange`) to the script language.
void RegisterBoardScript();

/// A built-in 6 × 7 board used when not even the first authored level can be read.
const nlohmann::json& FallbackLevelData();

}  // namespace board
