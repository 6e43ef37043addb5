#include "scenes/BoardTemplates.h"

#include "board/Coin.h"
#include "board/CoinMovementController.h"
#include "board/DotCircle.h"
#include "board/GridCell.h"
#include "board/GridCoinAnimationController.h"
#include "board/LineController.h"
#include "board/MergeController.h"
#include "engine/loop/runtime.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"
#include "engine/tween/tween.h"

namespace board {

namespace {

// Just above the tile's top face (-0.115), under the bottom coin's rim.
constexpr float kRingHeight = -0.09f;

/// A child object at a local pose (scale 1 unless given).
engine::Object* Child(engine::Object* parent, const char* name, engine::Vec3 localPos = {0, 0, 0},
                      engine::Vec3 euler = {0, 0, 0}, engine::Vec3 scale = {1, 1, 1}) {
    engine::Object* o = engine::Object::Create(name);
    o->layer = parent->layer;
    o->transform()->SetParent(parent->transform(), false);
    o->transform()->SetLocalPosition(localPos);
    o->transform()->SetLocalEulerAngles(euler);
    o->transform()->SetLocalScale(scale);
    return o;
}

engine::MeshRenderer* Mesh(engine::Object* o, const char* mesh, engine::Color color, bool shadows = true) {
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->SetColor(color);
    r->castShadows = shadows;
    return r;
}

/// A flat spinning ring lying on the cell's tile around the stack (merge ring,
/// booster ring), hidden. The ring's band spans 0.4..0.5 of `size` in radius; the
/// coins are 0.45 across in radius, so what shows is the band outside them.
engine::Object* Ring(engine::Object* cell, const char* name, engine::Color color, float size, float spin) {
    engine::Object* ring = Child(cell, name, {0, kRingHeight, 0}, {0, 0, 0}, {size, 1, size});
    Mesh(ring, "ring", color, false);
    auto* dots = ring->AddComponent<DotCircle>();
    dots->_returnSpeed = spin;
    dots->rotatedirection = {0, 1, 0};
    ring->SetActive(false);
    return ring;
}

engine::ParticleSystem* Burst(engine::Object* parent, const char* name, int count, float size, float speed,
                              float duration) {
    engine::Object* o = Child(parent, name, {0, 0.3f, 0});
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->burstCount = count;
    p->startSize = size;
    p->startSpeed = speed;
    p->duration = duration;
    return p;
}

}  // namespace

void RegisterBoardLayers() {
    engine::LayerMask::SetLayerName(kCoinLayer, "Coin");
    engine::LayerMask::SetLayerName(kCellLayer, "Cell");
    engine::LayerMask::SetLayerName(kWallLayer, "Wall");
    engine::LayerMask::SetLayerName(kTutorialImageLayer, "TutorialImage");
}

GridCell* MakeGridCell() {
    return engine::Runtime::Current().Batch([] {
        engine::Object* obj = engine::Object::Create("cell");
        obj->layer = kCellLayer;
        auto* box = obj->AddComponent<engine::BoxCollider>();
        box->size = {kCellColliderSize, 0.3f, kCellColliderSize};

        // The tile the stack stands on: its top face sits just under the bottom coin.
        engine::Object* tile = Child(obj, "Tile", {0, -0.165f, 0}, {0, 0, 0}, {1.0f, 0.1f, 1.0f});
        Mesh(tile, "cell", {0.86f, 0.80f, 0.70f, 1}, false);

        auto* line = obj->AddComponent<engine::LineRenderer>();
        line->useWorldSpace = true;
        line->color = {1, 1, 1, 1};
        line->startWidth = line->endWidth = 0;

        auto* cell = obj->AddComponent<GridCell>();
        auto* lines = obj->AddComponent<LineController>();
        auto* anim = obj->AddComponent<GridCoinAnimationController>();
        auto* move = obj->AddComponent<CoinMovementController>();
        auto* merge = obj->AddComponent<MergeController>();
        cell->MyLineController = lines;
        cell->MyCoinsAnimationController = anim;
        cell->MyCoinMovementController = move;
        cell->MyMergeController = merge;

        move->_ease = engine::tween::Ease::OutSine;
        move->_newCoinMoveEase = engine::tween::Ease::OutBack;
        move->_heightMultiply = 1;

        anim->_selectParticle = Burst(obj, "SelectParticle", 12, 0.12f, 1.5f, 0.5f);
        anim->JokerDotCircle = Ring(obj, "JokerRing", {1.0f, 0.35f, 0.25f, 1}, 1.05f, -120);
        merge->MergeParticle = Burst(obj, "MergeParticle", 24, 0.16f, 2.5f, 0.6f);
        // The merge ring: a broad gold band round the stack with a dark edge outside it,
        // so it reads on the pale tile and beside coins of any colour (the thin yellow
        // ring it replaces showed as a sliver past the coins' rim).
        merge->_mergeDotCircle = Ring(obj, "MergeRing", {1.0f, 0.78f, 0.08f, 1}, 1.12f, 90);
        engine::Object* edge = Child(merge->_mergeDotCircle, "MergeRingEdge", {0, -0.005f, 0}, {0, 0, 0},
                                     {1.22f / 1.12f, 1, 1.22f / 1.12f});
        Mesh(edge, "ring", {0.30f, 0.16f, 0.02f, 1}, false);

        // The tutorial dims a cell with this overlay, just above a short stack and the
        // size of the tile, so that under the tilted camera it stays over its own cell.
        engine::Object* dark = Child(obj, "TutoDark", {0, 0.35f, 0}, {90, 0, 0}, {1.0f, 1.0f, 1.0f});
        Mesh(dark, "quad", {0, 0, 0, 0.6f}, false);
        cell->_tutoDark = dark;
        return cell;
    });
}

engine::Object* MakeCoin() {
    return engine::Runtime::Current().Batch([] {
        engine::Object* obj = engine::Object::Create("Coin");
        obj->layer = kCoinLayer;
        auto* box = obj->AddComponent<engine::BoxCollider>();
        box->size = {0.9f, GridCell::kCoinStep, 0.9f};
        auto* coin = obj->AddComponent<Coin>();

        // Model at the resting scale; the disc inside is 0.9 wide and 0.216 thick in the
        // world, a little under the stack's step, so the coins of a stack read apart.
        const float s = Coin::kRestingScale;
        engine::Object* model = Child(obj, "Model", {0, 0, 0}, {0, 0, 0}, {s, s, s});
        engine::Object* disc = Child(model, "Disc", {0, 0, 0}, {0, 0, 0}, {0.75f, 0.18f, 0.75f});
        Mesh(disc, "coin", {1, 1, 1, 1});
        engine::Object* top = Child(model, "TopValue", {0, 0.091f, 0}, {90, 0, 0});
        // Turned half about z as well: after the half-turn flip of a flight the lower
        // face reads exactly as the upper one does at rest.
        engine::Object* down = Child(model, "DownValue", {0, -0.091f, 0}, {-90, 0, 180});
        for (engine::Object* face : {top, down}) {
            auto* text = face->AddComponent<engine::TextMesh>();
            text->color = {1, 1, 1, 1};
            text->characterSize = 0.3f;
        }
        coin->_coinModel = model;
        coin->_topValueText = top->GetComponent<engine::TextMesh>();
        coin->_downValueText = down->GetComponent<engine::TextMesh>();
        coin->_smokeExplosion = Burst(obj, "Smoke", 10, 0.2f, 1.0f, 0.5f);
        return obj;
    });
}

}  // namespace board
