// Tiles: one tile of the level-authoring kit, a component of the tile template.
//
// A tile has a type, a car colour and a lock flag, written as its code name
// "TYPE,COLOR,LOCK" (decimal; LOCK 1 or 0): a locked red car is "2,1,1". The
// template's models (tile plates, the car models under Cars — child number
// CarColor is that colour's car — the lock, walls and obstacles) are set by
// the template; a tile only shows and hides them.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Object;
class Transform;
}  // namespace engine

class Tiles : public engine::Component {
public:
    enum class TileTypes : int { Inside = 0, Outside = 1, Car = 2, Obstacle = 3, Exit = 4 };
    /// Also the index of the car model among the children of Cars.
    enum class CarColors : int { Blue = 0, Red = 1, Purple = 2, Orange = 3 };

    TileTypes TileType = TileTypes::Inside;
    CarColors CarColor = CarColors::Blue;
    bool HasLocked = false;

    engine::Object* InsideTileModel = nullptr;
    engine::Object* OutsideTileModel = nullptr;
    engine::Object* ExitTileModel = nullptr;
    engine::Transform* Cars = nullptr;
    engine::Transform* Walls = nullptr;
    engine::Transform* Obstacles = nullptr;
    engine::Object* Lock = nullptr;

    /// Shows the models of TileType, CarColor and HasLocked (everything else hidden).
    void SetTile();
    /// Reads a code name and shows it. A malformed one (not three whole numbers,
    /// a type beyond Exit, a colour beyond the car models) leaves the tile as
    /// ClearTile leaves it and returns false with `error` saying why; the caller
    /// logs it with the record it came from.
    bool SetTileByCodeName(const std::string& codeName, std::string* error = nullptr);
    /// "TYPE,COLOR,LOCK" of this tile.
    std::string CreateCodeName() const;

private:
    void ClearForSet();
    void ClearTile();
};
