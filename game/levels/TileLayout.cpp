// TileLayout: grid placement and the layout string (see TileLayout.h).
#include "levels/TileLayout.h"

#include <algorithm>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/storage/log.h"
#include "levels/LevelData.h"
#include "levels/Tiles.h"

namespace tile_layout {

namespace {

// A count in range passes through silently. A negative one becomes 0, which makes Place return an
// empty layout object, and one above the limit becomes kMaxTileCount, so the loops in Place stay
// bounded.
int Cut(int count, const char* what, const std::string& source) {
    if (count >= 0 && count <= kMaxTileCount) return count;
    engine::Debug::LogWarning("TileLayout: " + std::string(what) + " " + std::to_string(count) + " of " + source +
                              " lies outside 0.." + std::to_string(kMaxTileCount) + "; it is cut");
    return std::clamp(count, 0, kMaxTileCount);
}

}  // namespace

engine::Object* Place(engine::Object*& created, engine::Transform* builder, const TileTemplate& sampleTile,
                      int horizontal, int vertical, const std::string* layout, const std::string& source) {
    // The caller's pointer may outlive its object, hence the IsDestroyed test before destroying.
    // It is nulled at once so that it does not refer to the old layout while the new one is built.
    if (created && !created->IsDestroyed()) engine::Object::DestroyImmediate(created);
    created = nullptr;
    const int h = Cut(horizontal, "the tiles per row", source);
    const int v = Cut(vertical, "the row count", source);

    std::vector<std::string> entries;
    if (layout) {
        entries = LevelData::SplitLayout(*layout);
        // The comparison uses the counts after cutting. A mismatch does not stop the build:
        // surplus entries are never read.
        if (static_cast<int>(entries.size()) != h * v)
            engine::Debug::LogWarning("TileLayout: the layout of " + source + " has " +
                                      std::to_string(entries.size()) + " code names for " + std::to_string(h) +
                                      " x " + std::to_string(v) + " tiles; tiles without one stay inside tiles");
    }

    engine::Object* root = engine::Runtime::Current().Batch([&] {
        engine::Object* obj = engine::Object::Create("CreatedLevel");
        obj->transform()->SetParent(builder, false);
        obj->transform()->SetLocalPosition({0, 0, 0});
        // The layout object already exists at this point, so a zero count or an empty template
        // function still gives the caller a valid object without tiles.
        if (h == 0 || v == 0 || !sampleTile) return obj;
        int bad = 0;
        std::string firstError;
        for (int r = 0; r < v; ++r) {
            for (int c = 0; c < h; ++c) {
                Tiles* tile = sampleTile();
                if (!tile) continue;
                engine::Transform* t = tile->transform();
                const engine::Vec3 s = t->localScale();
                t->SetParent(obj->transform(), false);
                // With 3 tiles per row and s.x = 2, x starts at 2·(1 − 3)·0.5 = -2 and runs -2, 0,
                // 2. With 2 rows and s.z = 2, z is 1 for the first row and -1 for the second.
                t->SetLocalPosition({s.x * (1.0f - static_cast<float>(h)) * 0.5f + s.x * static_cast<float>(c), 0,
                                     s.z * (static_cast<float>(v) - 1.0f) * 0.5f - s.z * static_cast<float>(r)});
                // The index comes from row and column, not from the number of tiles made, so a
                // null tile uses up its entry and later tiles keep theirs. With h = 3, row 1,
                // column 2 reads entry 5.
                const size_t i = static_cast<size_t>(r * h + c);
                std::string error;
                if (i < entries.size() && !tile->SetTileByCodeName(entries[i], &error)) {
                    // Only the first error text is kept, so a badly damaged layout gives one log
                    // line with a total.
                    if (bad++ == 0) firstError = "tile " + std::to_string(r) + "," + std::to_string(c) + ": " + error;
                }
            }
        }
        if (bad > 0)
            engine::Debug::LogWarning("TileLayout: " + std::to_string(bad) + " code name(s) of " + source +
                                      " cannot be read (" + firstError + "); those tiles stay inside tiles");
        return obj;
    });
    created = root;
    return root;
}

// The separator is written before every tile but the first, so children without a Tiles component
// leave no empty entry. An inside tile and a locked red car give "0,0,0/2,1,1". The row width is
// not part of the string; whoever stores it must keep the counts too.
std::string LayoutString(const engine::Object* created) {
    std::string out;
    if (!created || created->IsDestroyed()) return out;
    bool first = true;
    for (engine::Transform* child : created->transform()->children()) {
        const Tiles* tile = child->gameObject()->GetComponent<Tiles>();
        if (!tile) continue;
        if (!first) out += "/";
        out += tile->CreateCodeName();
        first = false;
    }
    return out;
}

// Counts components, not children, so the result equals the number of entries LayoutString writes.
int TileCount(const engine::Object* created) {
    if (!created || created->IsDestroyed()) return 0;
    int n = 0;
    for (engine::Transform* child : created->transform()->children())
        if (child->gameObject()->GetComponent<Tiles>()) ++n;
    return n;
}

}  // namespace tile_layout
