// Board part of the game scene.
//
// Board objects: light, catch surface, the board managers (GridManager, MyObjectPool
// with the "coin" kind), and LevelManager with the authored level order
// (assets/LevelOrder.json). The level itself (CoinMaker and the level data) is
// instantiated by LevelManager through its LevelTemplate, InstantiateLevel().
//
// Play objects: the board input, the drag marker with its trigger and CoinController,
// the merge manager with the merge button and its inactive look, and the gameplay hub.
// Their scene values (leash, back-cut distance, marker radius, layers) come from the
// board templates (BoardTemplates.h), where they are derived from the cell spacing and
// collider sizes.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Object;
}

namespace board {

/// Object names scripts and the window use.
inline constexpr const char* kMergeButtonName = "MergeButton";
inline constexpr const char* kNoMergeButtonName = "NoMergeButton";
inline constexpr const char* kDragMarkerName = "DragMarker";

/// Builds the board objects of the game scene (called by the game scene builder).
void BuildBoardObjects();

/// The level template (LevelManager::LevelTemplate): an object named "Level-<entry>" carrying LevelResource, with a
/// child "CoinMaker" configured from the resource's board part. `data` must have passed
/// LevelResource::Validate.
engine::Object* InstantiateLevel(const std::string& entry, const std::string& path,
                                 const nlohmann::json& data);

/// Builds the play objects of the game scene (called by the game scene builder, after
/// the board objects: the input's rays go through the board's camera).
void BuildPlayObjects();

/// Adds the board commands (`set-cell`, `set tutorial`, `cell`, `path`) and dump keys
/// (`level`, `levelIndex`, `levelResource`, `board`, `coinRange`, `path`, `mergeList`,
/// `mergeButton`, `input`) to the script language.
void RegisterBoardScript();

}  // namespace board
