// Levels templates (see LevelsTemplates.h).
#include "scenes/LevelsTemplates.h"

#include "engine/loop/runtime.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "levels/Tiles.h"

namespace levels {

using engine::Color;
using engine::Object;
using engine::Vec3;

namespace {

// Applied to the tile's root in x and z alone, so heights below are world units while widths grow
// by a tenth. A plate of 0.94 becomes 1.034 wide, which leaves a gap of about 0.066 between
// neighbours at the 1.1 spacing.
constexpr float kTileScale = 1.1f;

constexpr Color kInside{0.42f, 0.50f, 0.66f, 1};
constexpr Color kOutside{0.30f, 0.62f, 0.28f, 1};
constexpr Color kExit{0.98f, 0.82f, 0.10f, 1};
constexpr Color kArrow{0.20f, 0.16f, 0.05f, 1};
// Paired by index with kCarNames, and the loop in MakeTile runs over four entries; a new car needs
// a change in all three places.
constexpr Color kCarColours[] = {
    {0.12f, 0.36f, 0.95f, 1},  // Blue
    {0.90f, 0.12f, 0.12f, 1},  // Red
    {0.60f, 0.22f, 0.85f, 1},  // Purple
    {1.00f, 0.52f, 0.05f, 1},  // Orange
};
constexpr const char* kCarNames[] = {"BlueCar", "RedCar", "PurpleCar", "OrangeCar"};
constexpr Color kLock{0.05f, 0.05f, 0.06f, 1};
constexpr Color kWall{0.45f, 0.28f, 0.16f, 1};
constexpr Color kStone{0.55f, 0.55f, 0.55f, 1};

// Parenting with false keeps the local values instead of preserving the world pose; position and
// scale are then set relative to the parent.
Object* Child(Object* parent, const char* name, Vec3 pos = {0, 0, 0}, Vec3 scale = {1, 1, 1}) {
    Object* o = Object::Create(name);
    o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(pos);
    o->transform()->SetLocalScale(scale);
    return o;
}

// The scale also applies to anything parented to the shape, so offsets and sizes of nested shapes
// are fractions of this one's size.
Object* Shape(Object* parent, const char* name, const char* mesh, Color colour, Vec3 pos, Vec3 scale) {
    Object* o = Child(parent, name, pos, scale);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetColor(colour);
    return o;
}

// Moves each channel 45 % of the way to white: 0.05 becomes 0.4775 and 1 stays 1, so a colour in
// range stays in range. The alpha of the input is dropped for 1.
Color Lighter(Color c) { return {c.r + (1 - c.r) * 0.45f, c.g + (1 - c.g) * 0.45f, c.b + (1 - c.b) * 0.45f, 1}; }

}  // namespace

// Building inside one batch holds back the components' Awake until the models are assigned, so
// Tiles does not start with half of its references empty.
Tiles* MakeTile() {
    return engine::Runtime::Current().Batch([] {
        Object* obj = Object::Create("Tile");
        obj->transform()->SetLocalScale({kTileScale, 1, kTileScale});
        auto* tile = obj->AddComponent<Tiles>();

        tile->InsideTileModel = Shape(obj, "InsideTile", "cube", kInside, {0, 0, 0}, {0.94f, 0.1f, 0.94f});
        tile->OutsideTileModel = Shape(obj, "OutsideTile", "cube", kOutside, {0, -0.03f, 0}, {0.98f, 0.04f, 0.98f});
        tile->ExitTileModel = Shape(obj, "ExitTile", "cube", kExit, {0, 0, 0}, {0.94f, 0.1f, 0.94f});
        // A child of the exit plate, so it is hidden along with it. The plate's height scale of
        // 0.1 turns the offset of 0.55 into 0.055 above the plate's centre.
        Shape(tile->ExitTileModel, "Arrow", "cube", kArrow, {0, 0.55f, 0}, {0.25f, 0.2f, 0.6f});

        Object* cars = Child(obj, "Cars");
        for (int i = 0; i < 4; ++i) {
            Object* car = Shape(cars, kCarNames[i], "cube", kCarColours[i], {0, 0.17f, 0}, {0.46f, 0.22f, 0.78f});
            // Measured in the car body's scale: 0.8 of 0.22 lifts the cabin 0.176 above the body's
            // centre.
            Shape(car, "Cabin", "cube", Lighter(kCarColours[i]), {0, 0.8f, -0.1f}, {0.8f, 0.7f, 0.45f});
        }
        tile->Cars = cars->transform();
        tile->Lock = Shape(obj, "Lock", "cube", kLock, {0, 0.42f, 0.2f}, {0.22f, 0.18f, 0.12f});
        Shape(tile->Lock, "Shackle", "ring", kLock, {0, 0.7f, 0}, {0.9f, 0.5f, 0.9f});

        Object* walls = Child(obj, "Walls");
        // A wall's centre at 0.46 plus half its thickness of 0.08 reaches 0.5, the tile's edge, so
        // walls of adjoining tiles meet without overlapping.
        Shape(walls, "North", "cube", kWall, {0, 0.2f, 0.46f}, {1.0f, 0.3f, 0.08f});
        Shape(walls, "East", "cube", kWall, {0.46f, 0.2f, 0}, {0.08f, 0.3f, 1.0f});
        Shape(walls, "South", "cube", kWall, {0, 0.2f, -0.46f}, {1.0f, 0.3f, 0.08f});
        Shape(walls, "West", "cube", kWall, {-0.46f, 0.2f, 0}, {0.08f, 0.3f, 1.0f});
        tile->Walls = walls->transform();

        Object* obstacles = Child(obj, "Obstacles");
        Shape(obstacles, "Stone", "cube", kStone, {-0.15f, 0.2f, 0.1f}, {0.45f, 0.3f, 0.45f});
        Shape(obstacles, "Pillar", "cylinder", Lighter(kStone), {0.2f, 0.25f, -0.15f}, {0.25f, 0.4f, 0.25f});
        tile->Obstacles = obstacles->transform();

        // Comes last, once every model the tile refers to exists.
        tile->SetTile();  // an inside tile, as ClearTile leaves one
        return tile;
    });
}

}  // namespace levels
