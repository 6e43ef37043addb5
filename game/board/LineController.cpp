/*
 * Keeps a two-point line whose first point stays at the cell and whose second point is moved by
 * callers. Awake looks up the renderer and cell that the other methods use, so it must run before
 * Start collapses and hides the line. DrawLine and EndLine share SetSecondPoint, while the width
 * decides whether the segment shows.
 */
#include "board/LineController.h"

#include "board/Coin.h"
#include "board/GridCell.h"
#include "engine/render/render.h"
#include "engine/scene/object.h"

void LineController::Awake() {
    _lineRenderer = gameObject()->GetComponent<engine::LineRenderer>();
    _mGridcell = gameObject()->GetComponent<GridCell>();
}

void LineController::Start() {
    LineClearAndSetNewPositions();
    SetLineWidht(0);
}

void LineController::LineClearAndSetNewPositions() {
    if (!_lineRenderer) return;
    const engine::Vec3 p = transform()->position();
    _lineRenderer->SetPositionCount(2);
    _lineRenderer->SetPosition(0, p);
    _lineRenderer->SetPosition(1, p);
}

void LineController::SetSecondPoint(engine::Vec3 p) {
    if (!_lineRenderer) return;
    // A line with fewer than two points has no index 1 to write, so it is rebuilt first, which
    // also puts point 0 back on the cell.
    if (_lineRenderer->positionCount() < 2) LineClearAndSetNewPositions();
    _lineRenderer->SetPosition(1, p);
}

void LineController::DrawLine(engine::Vec3 targetPos) { SetSecondPoint(targetPos); }

void LineController::EndLine(engine::Vec3 pos) { SetSecondPoint(pos); }

void LineController::SetLineWidht(float value) {
    if (!_lineRenderer) return;
    if (value != 0) SetLineColor();
    _lineRenderer->startWidth = value;
    _lineRenderer->endWidth = value;
}

void LineController::SetLineColor() {
    // With no cell or no coins the line keeps its previous colour.
    if (!_mGridcell || _mGridcell->MyCoins.empty()) return;
    const auto& material = _mGridcell->MyCoins.front()->MyMaterialInstance;
    if (material) _lineRenderer->color = material->color;
}
