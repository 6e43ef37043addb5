// The HUD's layout (see HudLayout.h).
#include "ui/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace ui {

using engine::Object;

BoardRegion BoardRegionFor(engine::Vec2 screen) {
    const float w = screen.x > 0 ? screen.x : 1, h = screen.y > 0 ? screen.y : 1;
    float k = 0;
    if (Object* canvas = GamePlayCanvas())
        if (auto* c = canvas->GetComponent<engine::Canvas>()) k = c->scaleFactor();
    // Without the HUD: the canvases' own scaling (1080 x 1920, width and height matched half each).
    if (!(k > 0)) k = std::sqrt((w / 1080.0f) * (h / 1920.0f));
    BoardRegion r;
    r.left = kSideMargin * k;
    r.right = w - kSideMargin * k;
    r.top = kTopReserve * k;
    r.bottom = h - kBottomReserve * k;
    r.topBand = kTopCaptionBand * k;
    r.bottomBand = kBottomCaptionBand * k;
    // A window too short for both reserves still shows the board: the region keeps a
    // fifth of the height, centred on where the reserves meet, and the bands go.
    if (r.bottom - r.top < 0.2f * h) {
        const float mid = std::clamp((r.top + r.bottom) * 0.5f, 0.1f * h, 0.9f * h);
        r.top = mid - 0.1f * h;
        r.bottom = mid + 0.1f * h;
        r.topBand = r.bottomBand = 0;
    }
    if (r.right - r.left < 0.5f * w) r.left = 0.25f * w, r.right = 0.75f * w;
    return r;
}

engine::Object* GamePlayCanvas() {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    return rt ? rt->Find(kGamePlayCanvasName) : nullptr;
}

}  // namespace ui
