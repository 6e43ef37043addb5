// Tiles: showing a tile's models and its code name (see Tiles.h).
#include "levels/Tiles.h"

#include <charconv>
#include <vector>

#include "engine/core/text.h"
#include "engine/scene/object.h"

namespace {

// A model that is null or already destroyed is skipped, so a template may lack some of them.
void Show(engine::Object* o, bool on) {
    if (o && !o->IsDestroyed()) o->SetActive(on);
}
void Show(engine::Transform* t, bool on) {
    if (t) Show(t->gameObject(), on);
}
void ShowChildren(engine::Transform* t, bool on) {
    if (!t) return;
    for (engine::Transform* child : t->children()) Show(child, on);
}

/// A whole decimal number of at most 9 digits, nothing else (no sign, no spaces).
bool ReadNumber(const std::string& text, int& out) {
    // Nine digits give at most 999999999, which fits a 32-bit int. from_chars itself accepts a
    // leading minus, hence the sign test below, and p == end rejects trailing text such as "2x".
    if (text.empty() || text.size() > 9) return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && text[0] != '-' && text[0] != '+';
}

}  // namespace

// Everything is hidden first, so the result depends only on the current fields and not on what the
// tile showed before.
void Tiles::SetTile() {
    ClearForSet();
    switch (TileType) {
    case TileTypes::Inside:
        Show(InsideTileModel, true);
        break;
    case TileTypes::Outside:
        Show(OutsideTileModel, true);
        break;
    case TileTypes::Car:
        Show(InsideTileModel, true);
        Show(Cars, true);
        // ClearForSet switched off the parent and each car, so both the parent and the one chosen
        // child must be switched on. A colour without a child shows no car.
        if (Cars && static_cast<int>(CarColor) >= 0 && static_cast<int>(CarColor) < Cars->childCount())
            Show(Cars->GetChild(static_cast<int>(CarColor)), true);
        if (HasLocked) Show(Lock, true);
        break;
    case TileTypes::Obstacle:
        Show(InsideTileModel, true);
        Show(Obstacles, true);
        break;
    case TileTypes::Exit:
        Show(ExitTileModel, true);
        break;
    }
}

// All three numbers are checked before a field is assigned, so a bad name never leaves a mix of
// old and new values. "2,1,1" sets Car, Red and locked. Any nonzero lock counts as locked, so
// "2,1,7" is written back as "2,1,1".
bool Tiles::SetTileByCodeName(const std::string& codeName, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = "the code name \"" + codeName + "\" " + why;
        ClearTile();
        return false;
    };
    const std::vector<std::string> parts = engine::SplitAt(codeName, ',');
    int type = 0, colour = 0, lock = 0;
    if (parts.size() != 3 || !ReadNumber(parts[0], type) || !ReadNumber(parts[1], colour) ||
        !ReadNumber(parts[2], lock))
        return fail("is not three whole numbers TYPE,COLOR,LOCK");
    if (type > static_cast<int>(TileTypes::Exit)) return fail("has a tile type beyond Exit (4)");
    // The limit follows the template's own car models; without a Cars parent it is the four enum
    // colours, 0 to 3.
    const int cars = Cars ? Cars->childCount() : static_cast<int>(CarColors::Orange) + 1;
    if (colour >= cars) return fail("has a car colour beyond the " + std::to_string(cars) + " car models");
    TileType = static_cast<TileTypes>(type);
    CarColor = static_cast<CarColors>(colour);
    HasLocked = lock != 0;
    SetTile();
    return true;
}

std::string Tiles::CreateCodeName() const {
    return std::to_string(static_cast<int>(TileType)) + "," + std::to_string(static_cast<int>(CarColor)) + "," +
           (HasLocked ? "1" : "0");
}

// Touches models only, never the fields, because SetTile reads them right after this call.
void Tiles::ClearForSet() {
    Show(OutsideTileModel, false);
    Show(InsideTileModel, false);
    Show(ExitTileModel, false);
    Show(Cars, false);
    ShowChildren(Cars, false);
    Show(Lock, false);
    Show(Obstacles, false);
    ShowChildren(Walls, false);
}

// CarColor keeps its value, so a cleared red car tile has the code name "0,1,0".
void Tiles::ClearTile() {
    HasLocked = false;
    TileType = TileTypes::Inside;
    ClearForSet();
    Show(InsideTileModel, true);
}
