// The HUD's layout rule (see HudLayout.h).
#include "ui/HudLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"

namespace ui {

namespace {

// Design sizes (HUD units). The merge and booster rows are the widest groups; the
// smallest buttons (top row, gear, crosses, merge and shuffle height) are
// kMinButtonUnits.
constexpr float kTopButtonsW = 3 * kMinButtonUnits + 2 * 15;
constexpr float kMoneyGearW = 330 + 15 + kMinButtonUnits;

constexpr float kHeaderH = 72;
constexpr float kGoalH = 216;
constexpr float kCaptionH = 160;
constexpr float kMergeH = kMinButtonUnits;
constexpr float kBoostersH = 200;

/// Pixels per unit: never below a finger for the smallest button.
constexpr float kMinUnit = kMinButtonPx / kMinButtonUnits;

/// The units of a column or a row of the width `units`, margins included.
constexpr float WithMargins(float units) { return units + 2 * kGapUnits; }

}  // namespace

engine::Vec2 GroupSize(HudSlot slot) {
    switch (slot) {
        case HudSlot::TopButtons: return {kTopButtonsW, kMinButtonUnits};
        case HudSlot::MoneyGear: return {kMoneyGearW, kMinButtonUnits};
        case HudSlot::Header: return {800, kHeaderH};
        case HudSlot::Goal: return {700, kGoalH};
        case HudSlot::Caption: return {kHudWidthUnits, kCaptionH};
        case HudSlot::Merge: return {kHudWidthUnits, kMergeH};
        case HudSlot::Boosters: return {kHudWidthUnits, kBoostersH};
        case HudSlot::Debug: return {520, kMinButtonUnits};
        case HudSlot::Count: break;
    }
    return {0, 0};
}

HudBoxes HudLayoutFor(engine::Vec2 screen, bool development) {
    const float W = screen.x > 1 ? screen.x : 1, H = screen.y > 1 ? screen.y : 1;
    HudBoxes out;
    out.landscape = W > H;
    auto size = [&](HudSlot s) { return GroupSize(s); };
    // Top row of the portrait screen: the top buttons and the money group side by side.
    const float rowUnits = std::max(kHudWidthUnits, size(HudSlot::TopButtons).x + kGapUnits + size(HudSlot::MoneyGear).x);

    float p;
    if (!out.landscape) {
        p = std::max(kMinUnit, std::min(W / WithMargins(rowUnits), H / kPortraitUnitsTall));
    } else {
        // The board keeps at least 0.9 of the height across; the columns share the rest.
        const float colUnits = WithMargins(std::max(kHudWidthUnits, size(HudSlot::MoneyGear).x));
        p = std::max(kMinUnit, std::min(H / 1800, (W - 0.9f * H) * 0.5f / colUnits));
    }
    out.unit = p;
    const float g = kGapUnits * p;
    auto box = [&](HudSlot s, float x, float y) {
        const engine::Vec2 d = size(s);
        out.slot[static_cast<int>(s)] = {x, y, d.x * p, d.y * p};
        return d.y * p;
    };
    auto width = [&](HudSlot s) { return size(s).x * p; };

    if (!out.landscape) {
        float y = g;
        box(HudSlot::TopButtons, g, y);
        y += box(HudSlot::MoneyGear, W - g - width(HudSlot::MoneyGear), y) + g;
        if (development) y += box(HudSlot::Debug, g, y) + g;
        y += box(HudSlot::Header, 0.5f * (W - width(HudSlot::Header)), y) + g;
        y += box(HudSlot::Goal, 0.5f * (W - width(HudSlot::Goal)), y) + g;
        y += box(HudSlot::Caption, 0.5f * (W - width(HudSlot::Caption)), y) + g;
        float yb = H - g - size(HudSlot::Boosters).y * p;
        box(HudSlot::Boosters, 0.5f * (W - width(HudSlot::Boosters)), yb);
        yb -= g + size(HudSlot::Merge).y * p;
        box(HudSlot::Merge, 0.5f * (W - width(HudSlot::Merge)), yb);
        out.board = {g, y, W - 2 * g, std::max(0.0f, yb - g - y)};
        if (!development) out.slot[static_cast<int>(HudSlot::Debug)] = {g, y, 0, 0};
    } else {
        const float colW = WithMargins(std::max(kHudWidthUnits, size(HudSlot::MoneyGear).x)) * p;
        // Every group in one column at the right, when two columns would squeeze the
        // board (a window not much wider than tall) and one column holds them all.
        const HudSlot stack[] = {HudSlot::MoneyGear, HudSlot::TopButtons, HudSlot::Header, HudSlot::Goal,
                                 HudSlot::Caption, HudSlot::Debug};
        float stackUnits = kGapUnits + size(HudSlot::Merge).y + kGapUnits + size(HudSlot::Boosters).y + kGapUnits;
        for (HudSlot s : stack)
            if (s != HudSlot::Debug || development) stackUnits += size(s).y + kGapUnits;
        const bool oneColumn = W - 2 * colW < 0.75f * H && stackUnits * p <= H;
        auto right = [&](HudSlot s) { return W - colW + 0.5f * (colW - width(s)); };
        if (oneColumn) {
            float y = g;
            for (HudSlot s : stack)
                if (s != HudSlot::Debug || development) y += box(s, right(s), y) + g;
        } else {
            // Left column, from the top: buttons, header, goal bar, caption band; the debug corner at the bottom.
            auto left = [&](HudSlot s) { return 0.5f * (colW - width(s)); };
            float y = g;
            y += box(HudSlot::TopButtons, left(HudSlot::TopButtons), y) + g;
            y += box(HudSlot::Header, left(HudSlot::Header), y) + g;
            y += box(HudSlot::Goal, left(HudSlot::Goal), y) + g;
            box(HudSlot::Caption, left(HudSlot::Caption), y);
            box(HudSlot::Debug, left(HudSlot::Debug), H - g - size(HudSlot::Debug).y * p);
            // Right column: money and gear at the top.
            box(HudSlot::MoneyGear, right(HudSlot::MoneyGear), g);
        }
        if (!development) out.slot[static_cast<int>(HudSlot::Debug)].w = out.slot[static_cast<int>(HudSlot::Debug)].h = 0;
        // The merge and booster rows at the bottom of the right column, under the thumb.
        float yb = H - g - size(HudSlot::Boosters).y * p;
        box(HudSlot::Boosters, right(HudSlot::Boosters), yb);
        yb -= g + size(HudSlot::Merge).y * p;
        box(HudSlot::Merge, right(HudSlot::Merge), yb);
        const float left = oneColumn ? g : colW;
        out.board = {left, g, std::max(0.0f, W - colW - left), H - 2 * g};
    }
    return out;
}

BoardRegion BoardRegionFor(engine::Vec2 screen) {
    bool development = false;
    if (engine::Runtime* rt = engine::Runtime::CurrentOrNull()) development = rt->options().development;
    const HudBoxes l = HudLayoutFor(screen, development);
    BoardRegion r;
    r.left = l.board.x;
    r.top = l.board.y;
    r.right = l.board.x + l.board.w;
    r.bottom = l.board.y + l.board.h;
    // A window too small for the HUD still shows the board: the middle half of each side at least.
    const float w = std::max(screen.x, 1.0f), h = std::max(screen.y, 1.0f);
    if (r.bottom - r.top < 0.2f * h) {
        const float mid = std::clamp((r.top + r.bottom) * 0.5f, 0.1f * h, 0.9f * h);
        r.top = mid - 0.1f * h;
        r.bottom = mid + 0.1f * h;
    }
    if (r.right - r.left < 0.25f * w) {
        const float mid = std::clamp((r.left + r.right) * 0.5f, 0.125f * w, 0.875f * w);
        r.left = mid - 0.125f * w;
        r.right = mid + 0.125f * w;
    }
    return r;
}

engine::Object* GamePlayCanvas() {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    return rt ? rt->Find(kGamePlayCanvasName) : nullptr;
}

}  // namespace ui
