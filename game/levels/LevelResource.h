// LevelResource: the data of the loaded level resource, on the level instance.
//
// A level resource is a JSON file under assets/Levels (e.g. Levels/Level-1):
//   "Ysize", "Xsize"       rows and columns (1..10)
//   "Yoffset", "Xoffset"   row / column spacing in world units
//   "_defaultGridData"     the authored first board: one {"Value","Amount","IsTutorialCoin"}
//                          per cell, column-major (index C·rows + R)
//   "TargetHolders"        authored target sets: [{"Targets":[{"CoinValue","CoinAmount"}…],
//                          "LevelCoinMinValue","LevelCoinMaxValue"}…]
//   "Tutorials"            the four tutorial steps: [{"CoinValue","StackAmount","LastTutorial"}…]
//   "LevelSpecificProperties"  optional: the free camera's zoom limits for this level,
//                          {"CameraZoomMinValue","CameraZoomMaxValue"} (LevelSpecificProperties.h)
// The board part is read into CoinMaker by the level template; the goals and the
// tutorial read their parts from here (Data) when they start.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"

class LevelResource : public engine::Component {
public:
    /// The order entry this level was loaded for ("1", "2", …).
    std::string Entry;
    /// Resource path, e.g. "Levels/Level-1".
    std::string Path;
    /// The whole resource as loaded (validated board part).
    nlohmann::json Data;

    /// Checks the board part of a level resource, and the sizes and numbers of
    /// its target sets; false with a reason when it cannot be played.
    static bool Validate(const nlohmann::json& data, std::string& reason);

    // Bounds no authored level comes near: a board has at most 100 cells, a
    // target set a handful of goals, the tutorial four steps.
    /// Most entries of "_defaultGridData", "TargetHolders" and "Tutorials".
    static constexpr size_t kMaxListEntries = 1000;
    /// Most goals in one target set (the goal bar shows a few).
    static constexpr size_t kMaxTargetsPerSet = 100;
    /// Largest coin value, amount or range bound, either sign.
    static constexpr long long kMaxLevelValue = 1'000'000;

    /// A built-in 6 × 7 level used when not even the first authored level can be read.
    static const nlohmann::json& FallbackData();
};
