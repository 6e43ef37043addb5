// LineController: the cell's segment of the selection path line.
//
// Each path cell draws one straight segment from itself to the next path cell; the
// current (last) cell draws toward the drag marker every drag frame. Width 0.2 shows
// a segment, 0 hides it; a visible segment takes the colour of the cell's coins.
#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {
class LineRenderer;
}
class GridCell;

class LineController : public engine::Component {
public:
    /// Width of a visible segment.
    static constexpr float kShownWidth = 0.2f;

    engine::LineRenderer* _lineRenderer = nullptr;
    GridCell* _mGridcell = nullptr;

    void Awake() override;
    /// Starts collapsed and hidden.
    void Start() override;

    /// Exactly two points, both at the cell's world position.
    void LineClearAndSetNewPositions();
    /// Second point to the marker (every drag frame).
    void DrawLine(engine::Vec3 targetPos);
    /// Second point to the next path cell (once, when it joins).
    void EndLine(engine::Vec3 pos);
    /// Width at both ends; a non-zero width first takes the colour of the bottom coin.
    void SetLineWidht(float value);

private:
    void SetLineColor();
    void SetSecondPoint(engine::Vec3 p);
};
