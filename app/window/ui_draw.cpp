// UiPainter: the UI tree as ImGui draw lists (see ui_draw.h).
//
// Sections: colours and corner maps · shapes · text · graphics · controls ·
// the walk.
//
// Shapes are convex polygons in the element's unit square (u right, v down),
// cut by fillAmount, then mapped through the element's four screen corners.
#include "app/window/ui_draw.h"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include <imgui.h>

#include "app/window/ui_icons.h"
#include "engine/ui/ui.h"

namespace window {

namespace {

// ============================================================ colours and corner maps

ImU32 ToU32(const engine::Color& c, float alphaMul = 1) {
    // Out-of-range channels saturate instead of wrapping when packed to bytes; alphaMul is applied
    // before its clamp.
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f),
                                                 std::clamp(c.b, 0.f, 1.f), std::clamp(c.a * alphaMul, 0.f, 1.f)));
}

// Alpha is left alone, so darkening a colour doesn't make it more transparent.
engine::Color Scale(engine::Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Alpha is blended too, which is why callers that lighten towards white pass {1, 1, 1, c.a}. t is
// not clamped.
engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The weights add up to 1, so white gives 1 and black 0, the scale the text shadow's threshold is
// set on.
float Luma(const engine::Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

struct Uv {
    float u, v;
};

/// The element's screen parallelogram: P(u, v) = tl + ux·u + vy·v.
struct Frame {
    // ux and vy are whole sides, not unit vectors, so a rotated or skewed element needs no special
    // case in At(). Whoever scales them must scale w and h alike, since radii and line widths are
    // taken from those.
    ImVec2 tl, ux, vy;
    float w = 0, h = 0;  // side lengths in pixels
    ImVec2 At(float u, float v) const { return ImVec2(tl.x + ux.x * u + vy.x * v, tl.y + ux.y * u + vy.y * v); }
    ImVec2 At(Uv p) const { return At(p.u, p.v); }
    float Min() const { return std::min(w, h); }
};

// Three corners fix the parallelogram; the bottom-right one is implied and not read. The side
// lengths come from the vectors rather than from a bounding box, so turning an element leaves its
// radii and line widths as they were. rt must not be null.
Frame FrameOf(const engine::RectTransform* rt) {
    engine::Vec2 c[4];  // bottom-left, top-left, top-right, bottom-right
    rt->GetScreenCorners(c);
    Frame f;
    f.tl = ImVec2(c[1].x, c[1].y);
    f.ux = ImVec2(c[2].x - c[1].x, c[2].y - c[1].y);
    f.vy = ImVec2(c[0].x - c[1].x, c[0].y - c[1].y);
    f.w = std::sqrt(f.ux.x * f.ux.x + f.ux.y * f.ux.y);
    f.h = std::sqrt(f.vy.x * f.vy.x + f.vy.y * f.vy.y);
    return f;
}

// Upper and lower case in the name are alike, but the words must be given in lower case. A word
// matches anywhere inside the name, even within a longer word, and one match is enough.
bool ContainsWord(const std::string& name, std::initializer_list<const char*> words) {
    std::string lower(name);
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// ============================================================ shapes

using Poly = std::vector<Uv>;

// The radius is in pixels and converted separately for u and v, so corners stay round on a
// stretched element: 10 pixels on a 200 × 50 frame is 0.05 in u and 0.2 in v. The optional bounds
// place the rectangle in a part of the element.
Poly RoundedRectPoly(const Frame& f, float radiusPx, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1) {
    const float wPx = f.w * (u1 - u0), hPx = f.h * (v1 - v0);
    // Half the shorter side at most, or opposite arcs would cross. At that limit the short ends
    // become half circles, which is how the pill is made.
    const float r = std::min(radiusPx, 0.5f * std::min(wPx, hPx));
    Poly p;
    // This also returns before the divisions by f.w and f.h below.
    if (r < 0.5f || f.w <= 0 || f.h <= 0) return {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const float ru = r / f.w, rv = r / f.h;
    // Radius 10 gets 2 segments a corner, 20 gets 5, and from 24 on it stays at 6.
    const int seg = std::clamp(static_cast<int>(r / 4.0f), 2, 6);  // software GL pays per triangle
    // The corners run top right, bottom right, bottom left, top left. cu, cv and start share this
    // order; changing one alone would twist the outline.
    const float cu[4] = {u1 - ru, u1 - ru, u0 + ru, u0 + ru};
    const float cv[4] = {v0 + rv, v1 - rv, v1 - rv, v0 + rv};
    const float start[4] = {-90, 0, 90, 180};  // degrees, v down: −90 is "up"
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= seg; ++i) {
            // Both ends of each quarter turn are included, so the straight sides are simply the
            // links from one arc's last point to the next arc's first.
            const float a = (start[c] + 90.0f * static_cast<float>(i) / static_cast<float>(seg)) * 3.14159265f / 180.0f;
            p.push_back({cu[c] + ru * std::cos(a), cv[c] + rv * std::sin(a)});
        }
    return p;
}

// scale is the diameter as a share of the element's sides, so 1 touches all four. On an element
// that isn't square the shape is an ellipse.
Poly EllipsePoly(const Frame& f, float scale = 1, float cu = 0.5f, float cv = 0.5f) {
    // One segment per two pixels of diameter within 20 to 40: 60 pixels across gives 30, while
    // small discs still get 20.
    const int seg = std::clamp(static_cast<int>(f.Min() * scale * 0.5f), 20, 40);
    Poly p;
    for (int i = 0; i < seg; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(seg);
        p.push_back({cu + 0.5f * scale * std::cos(a), cv + 0.5f * scale * std::sin(a)});
    }
    return p;
}

// Keeps the part of a convex polygon with u <= cut (the horizontal fill).
Poly CutAt(const Poly& in, float cut) {
    if (cut >= 1) return in;
    Poly out;
    for (size_t i = 0; i < in.size(); ++i) {
        // The modulo brings in the closing edge from the last point to the first. Each edge adds
        // its start if that is kept, and the crossing point if its ends lie on different sides, so
        // a convex input stays convex.
        const Uv a = in[i], b = in[(i + 1) % in.size()];
        const bool ain = a.u <= cut, bin = b.u <= cut;
        if (ain) out.push_back(a);
        if (ain != bin) {
            // The ends lie on different sides of the cut, so the divisor can't be 0. From u 0.2 to
            // 0.6 with the cut at 0.5, t is 0.75.
            const float t = (cut - a.u) / (b.u - a.u);
            out.push_back({cut, a.v + (b.v - a.v) * t});
        }
    }
    return out;
}

void FillPoly(ImDrawList* dl, const Frame& f, const Poly& p, ImU32 col) {
    // Tested before the path is begun, so a shape cut away entirely leaves no stray points in the
    // draw list for the next one. p must be convex, as PathFillConvex requires.
    if (p.size() < 3) return;
    for (const Uv& q : p) dl->PathLineTo(f.At(q));
    dl->PathFillConvex(col);
}

// thickness is in pixels, not in units of the square, so a line is equally wide in both directions
// on a stretched element.
void StrokePoly(ImDrawList* dl, const Frame& f, const Poly& p, ImU32 col, float thickness, bool closed) {
    if (p.size() < 2) return;
    for (const Uv& q : p) dl->PathLineTo(f.At(q));
    dl->PathStroke(col, closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
}

// A fifth of the shorter side, held at 32 pixels from a side of 160 on, so large panels don't get
// bulging corners.
float CornerRadius(const Frame& f) { return std::min(0.2f * f.Min(), 32.0f); }

// Twelve wedges from the centre to the edge, each filling the first 15 degrees of its 30-degree
// slot. Every wedge is cut at the same u, so a partial fill ends along one line across the whole
// burst, not ray by ray.
void DrawRays(ImDrawList* dl, const Frame& f, const engine::Color& c, float fill) {
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        const float a0 = 6.2831853f * (static_cast<float>(i) + 0.0f) / kRays;
        const float a1 = 6.2831853f * (static_cast<float>(i) + 0.5f) / kRays;
        Poly tri = {{0.5f, 0.5f},
                    {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)},
                    {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)}};
        FillPoly(dl, f, CutAt(tri, fill), ToU32(c, 0.85f));
    }
    // Drawn last, to cover the point where the wedges meet.
    FillPoly(dl, f, CutAt(EllipsePoly(f, 0.35f), fill), ToU32(Mix(c, {1, 1, 1, c.a}, 0.35f), 0.6f));
}

void DrawHand(ImDrawList* dl, const Frame& f, const engine::Color& c) {
    const ImU32 body = ToU32(c), edge = ToU32(Scale(c, 0.55f));
    const float t = std::max(1.5f, 0.04f * f.Min());
    const float r = 0.12f * f.Min();
    const Poly finger = RoundedRectPoly(f, r, 0.40f, 0.04f, 0.60f, 0.62f);
    const Poly palm = RoundedRectPoly(f, 1.6f * r, 0.28f, 0.42f, 0.86f, 0.96f);
    const Poly thumb = RoundedRectPoly(f, r, 0.14f, 0.52f, 0.36f, 0.80f);
    // The order matters: the palm covers the inner part of the thumb's outline, and the finger
    // covers the palm's upper edge where it rises from it.
    for (const Poly* p : {&thumb, &palm, &finger}) {
        FillPoly(dl, f, *p, body);
        StrokePoly(dl, f, *p, edge, t, true);
    }
}

void DrawBanknote(ImDrawList* dl, const Frame& f, const engine::Color& c, float fill) {
    FillPoly(dl, f, CutAt(RoundedRectPoly(f, 0.12f * f.Min()), fill), ToU32(c));
    // White takes the colour's own alpha, so the lighter parts fade together with the note.
    const engine::Color light = Mix(c, {1, 1, 1, c.a}, 0.45f);
    StrokePoly(dl, f, RoundedRectPoly(f, 0.08f * f.Min(), 0.08f, 0.14f, 0.92f, 0.86f), ToU32(light),
               std::max(1.0f, 0.05f * f.Min()), true);
    FillPoly(dl, f, EllipsePoly(f, 0.42f), ToU32(light));
}

// A round button of the colour with a white cog: eight teeth round a ring.
// The undo icon: an arrow bending back, from the lower right over the top to the
// left, its head pointing down there.
void DrawUndoArrow(ImDrawList* dl, const Frame& f, const engine::Color& c) {
    constexpr float kPi = 3.14159265f;
    const float line = std::max(1.5f, 0.11f * f.Min());
    Poly arc;
    constexpr int kSteps = 20;
    for (int k = 0; k <= kSteps; ++k) {
        // With v down, the angle runs from 45 degrees (lower right) through -90 (the top) to -180
        // (the left), 225 degrees in 20 steps.
        const float a = kPi * (0.25f - 1.25f * static_cast<float>(k) / kSteps);
        arc.push_back({0.54f + 0.3f * std::cos(a), 0.54f + 0.3f * std::sin(a)});
    }
    StrokePoly(dl, f, arc, ToU32(c), line, false);
    // The arc ends at (0.24, 0.54), where it is heading straight down, so the head can be a fixed
    // downward triangle with no rotation.
    const Uv tip = arc.back();
    FillPoly(dl, f, {{tip.u - 0.15f, tip.v - 0.02f}, {tip.u + 0.15f, tip.v - 0.02f}, {tip.u, tip.v + 0.2f}}, ToU32(c));
}

void DrawGear(ImDrawList* dl, const Frame& f, const engine::Color& c) {
    // Painted from the back: coloured disc, white teeth, white disc, coloured hub. The hole is not
    // cut out but painted over in the button's colour, so with a see-through colour the white
    // below it shows.
    FillPoly(dl, f, EllipsePoly(f), ToU32(c));
    const engine::Color white{1, 1, 1, c.a};
    constexpr int kTeeth = 8;
    for (int i = 0; i < kTeeth; ++i) {
        // (ca, sa) points outwards along the tooth and (-sa, ca) across it; the four corners are
        // sums of these two directions.
        const float a = 6.2831853f * static_cast<float>(i) / kTeeth, ca = std::cos(a), sa = std::sin(a);
        // The inner reach of 0.18 lies beneath the white disc of radius 0.28 drawn next, so no gap
        // shows between teeth and ring; 0.36 stays inside the button's radius of 0.5.
        const float w = 0.07f, r0 = 0.18f, r1 = 0.36f;  // half width, inner and outer reach
        const Poly tooth = {{0.5f + ca * r0 - sa * w, 0.5f + sa * r0 + ca * w},
                            {0.5f + ca * r1 - sa * w, 0.5f + sa * r1 + ca * w},
                            {0.5f + ca * r1 + sa * w, 0.5f + sa * r1 - ca * w},
                            {0.5f + ca * r0 + sa * w, 0.5f + sa * r0 - ca * w}};
        FillPoly(dl, f, tooth, ToU32(white));
    }
    FillPoly(dl, f, EllipsePoly(f, 0.56f), ToU32(white));
    FillPoly(dl, f, EllipsePoly(f, 0.24f), ToU32(c));
}

// A darker disc shows as the rim around a face of 0.82 its size, with a pale spot up and to the
// left. All three are cut at the same u, so a half-filled coin ends in one straight edge.
void DrawCoin(ImDrawList* dl, const Frame& f, const engine::Color& c, float fill) {
    FillPoly(dl, f, CutAt(EllipsePoly(f), fill), ToU32(Scale(c, 0.72f)));
    FillPoly(dl, f, CutAt(EllipsePoly(f, 0.82f), fill), ToU32(c));
    FillPoly(dl, f, CutAt(EllipsePoly(f, 0.3f, 0.38f, 0.36f), fill), ToU32(Mix(c, {1, 1, 1, c.a}, 0.5f), 0.45f));
}

// ============================================================ text

struct TextLine {
    // Both pointers look into the string that was laid out, so a line is good only while that
    // string lives unchanged.
    const char* begin;
    const char* end;
    float width;
};

// Breaks text into lines at newlines and at `wrap` pixels (0: no wrap).
std::vector<TextLine> LayoutLines(ImFont* font, float size, const std::string& text, float wrap) {
    std::vector<TextLine> lines;
    const char* s = text.c_str();
    const char* end = s + text.size();
    const float scale = size / font->FontSize;
    // Running once more at s == end is intended: empty text gives one empty line, and "a\\n" gives
    // two, so a caret after a final newline has a line to stand on.
    while (s <= end) {
        const char* nl = std::find(s, end, '\n');
        const char* lineEnd = nl;
        if (wrap > 0) {
            // A wrap position that isn't past s is ignored and the text up to the newline stays on
            // one line, so each round moves forward.
            const char* w = font->CalcWordWrapPositionA(scale, s, nl, wrap);
            if (w > s && w < nl) lineEnd = w;
        }
        // Spaces at the break are left out of the width, or centred and right-aligned lines would
        // sit too far left.
        const char* trimmed = lineEnd;
        while (trimmed > s && trimmed[-1] == ' ') --trimmed;
        const float width = font->CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x;
        lines.push_back({s, trimmed, width});
        if (lineEnd == end) break;
        s = lineEnd;
        while (s < end && *s == ' ') ++s;  // a wrapped line starts at its next word
        // A newline right after a wrap point is taken with it, so it doesn't add an empty line.
        // After a plain newline the next line keeps its leading spaces.
        if (s < end && *s == '\n') ++s;
        // When only spaces or a newline followed the wrap point there is nothing left to show, so
        // no empty line is added.
        if (s == end && lineEnd != nl) break;
    }
    return lines;
}

// y is the top of the first line, while x and lastLineRight belong to the last one. size is what
// was used after shrinking, which may be less than was asked for.
struct PlacedText {
    float x = 0, y = 0, lastLineRight = 0, size = 0;
};

// The block is laid out first and then placed line by line. With draw false nothing reaches dl,
// but the placement is the same, which lets a caret be set beside text drawn elsewhere.
PlacedText DrawTextIn(ImDrawList* dl, ImFont* font, float size, const std::string& text, ImVec2 min, ImVec2 max,
                      int alignment, const engine::Color& color, bool draw = true) {
    PlacedText placed;
    placed.size = size;
    const float w = max.x - min.x, h = max.y - min.y;
    // Words are not split: a word wider than the rect shrinks the text to fit
    // (down to 60 %), beyond that it overflows.
    if (w > 0) {
        float widest = 0;
        const char* s = text.c_str();
        const char* end = s + text.size();
        while (s < end) {
            const char* e = s;
            while (e < end && *e != ' ' && *e != '\n') ++e;
            if (e > s) widest = std::max(widest, font->CalcTextSizeA(size, FLT_MAX, 0, s, e).x);
            s = e + 1;
        }
        // In a rect 100 wide, a widest word of 125 scales size 20 to 16; a word of 200 stops at 12
        // and sticks out.
        if (widest > w) size *= std::max(0.6f, w / widest);
        placed.size = size;
    }
    // In a rect no wider than the font size there is no room for words, so wrapping is switched
    // off.
    const auto lines = LayoutLines(font, size, text, w > size ? w : 0);
    const float total = size * static_cast<float>(lines.size());
    // Centred by line count; a block taller than the rect spills equally above and below, since
    // nothing clips it here.
    float y = min.y + 0.5f * (h - total);
    placed.y = y;
    // Bright text gets a shadow to stand out on bright ground. Faint text goes without, because
    // the shadow would show through it.
    const bool shadow = Luma(color) > 0.6f && color.a > 0.5f;
    for (const TextLine& l : lines) {
        // 1 is left and 2 is right; any other value centres the line.
        float x = alignment == 1 ? min.x : alignment == 2 ? max.x - l.width : min.x + 0.5f * (w - l.width);
        if (draw) {
            if (shadow)
                dl->AddText(font, size, ImVec2(x + std::max(1.0f, size * 0.05f), y + std::max(1.0f, size * 0.06f)),
                            ToU32({0, 0, 0, 0.35f * color.a}), l.begin, l.end);
            dl->AddText(font, size, ImVec2(x, y), ToU32(color), l.begin, l.end);
        }
        placed.lastLineRight = x + l.width;
        placed.x = x;
        y += size;
    }
    if (lines.empty()) placed.lastLineRight = alignment == 1 ? min.x : alignment == 2 ? max.x : 0.5f * (min.x + max.x);
    return placed;
}

float TextPixels(const engine::Graphic* g, int fontSize) {
    // The absolute value keeps the size positive for an element mirrored in y: font size 40 at
    // scale -0.5 gives 20 pixels.
    const engine::Vec3 s = g->transform()->lossyScale();
    return static_cast<float>(fontSize) * std::fabs(s.y);
}

// The tint a control gives its graphic.
engine::Color Tinted(engine::Color c, const engine::Selectable* s) {
    if (!s) return c;
    // Tested before the press, so a disabled control looks disabled whatever its pressed state. It
    // keeps 30 % of its colour and 60 % of its alpha, which leaves it recognisable.
    if (!s->IsInteractable()) {
        const float l = Luma(c);
        engine::Color grey{l, l, l, c.a};
        engine::Color out = Mix(c, grey, 0.7f);
        out.a *= 0.6f;
        return out;
    }
    if (s->isPressed()) return Scale(c, 0.78f);
    return c;
}

}  // namespace

// ============================================================ graphics

void UiPainter::PaintGraphic(engine::Graphic* g, ImDrawList* dl) {
    engine::RectTransform* rt = g->rectTransform();
    if (!rt) return;
    // Paint fills the map before any graphic is painted; a graphic that is not in it is drawn in
    // its plain colour.
    auto tint = tintedBy_.find(g);
    const engine::Color color = Tinted(g->color, tint == tintedBy_.end() ? nullptr : tint->second);
    if (color.a <= 0.002f) return;

    // Text is set in the upright screen rectangle, while the shapes below follow the element's own
    // corners.
    if (auto* text = dynamic_cast<engine::Text*>(g)) {
        if (text->text.empty()) return;
        const float px = TextPixels(g, text->fontSize);
        // Below one pixel nothing could be read, and the font is not asked for so small a size.
        if (px < 1) return;
        const engine::RectTransform::Rect r = rt->ScreenRect();
        DrawTextIn(dl, fonts_.For(px), px, text->text, ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), text->alignment,
                   color);
        return;
    }

    const Frame f = FrameOf(rt);
    if (f.w < 0.5f || f.h < 0.5f) return;
    auto* image = dynamic_cast<engine::Image*>(g);
    // Only images carry a fill; other graphics count as full.
    const float fill = image ? std::clamp(image->fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0) return;
    const std::string sprite = image ? image->sprite : std::string();
    const float line = std::max(1.5f, 0.12f * f.Min());

    // The prefix must stand at the very start of the name. When DrawIcon returns false, the word
    // tests below still run on the full name, so an icon it doesn't draw falls back to a shape.
    if (sprite.rfind("icon_", 0) == 0) {
        const engine::RectTransform::Rect r = rt->ScreenRect();
        if (DrawIcon(dl, sprite.substr(5), ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), ToU32(color))) return;
    }

    // The first match wins, so the narrower tests stand first: a close button has to be caught
    // here, or the bare cross further down would take it and lose the disc. Check any new word
    // against the branches after it.
    if (ContainsWord(sprite, {"button"}) && ContainsWord(sprite, {"cross", "close"})) {
        FillPoly(dl, f, EllipsePoly(f), ToU32(color));
        const engine::Color mark{1, 1, 1, color.a};
        StrokePoly(dl, f, {{0.32f, 0.32f}, {0.68f, 0.68f}}, ToU32(mark), line * 0.8f, false);
        StrokePoly(dl, f, {{0.68f, 0.32f}, {0.32f, 0.68f}}, ToU32(mark), line * 0.8f, false);
    } else if (ContainsWord(sprite, {"undo"})) {
        DrawUndoArrow(dl, f, color);
    } else if (ContainsWord(sprite, {"gear", "cog"})) {
        DrawGear(dl, f, color);
    } else if (ContainsWord(sprite, {"dark", "overlay", "shade", "dim"})) {
        // Square corners, so that a shade over the whole screen leaves no bright corners.
        FillPoly(dl, f, CutAt({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, fill), ToU32(color));
    } else if (ContainsWord(sprite, {"pill"})) {
        FillPoly(dl, f, CutAt(RoundedRectPoly(f, 0.5f * f.Min()), fill), ToU32(color));
    } else if (ContainsWord(sprite, {"pile"})) {
        for (int k = 0; k < 3; ++k) {  // three notes, each a little higher and to the side
            Frame note = f;
            const float dx = (static_cast<float>(k) - 1) * 0.12f, dy = (1 - static_cast<float>(k)) * 0.1f;
            // The notes start at (-0.02, 0.35), (0.1, 0.25) and (0.22, 0.15), painted from lower
            // left to upper right so that each overlaps the one before.
            note.tl = f.At(0.1f + dx, 0.25f + dy);
            // The vectors and the lengths are scaled together because the note takes its corner
            // radius and border width from w and h.
            note.ux = ImVec2(f.ux.x * 0.8f, f.ux.y * 0.8f), note.vy = ImVec2(f.vy.x * 0.5f, f.vy.y * 0.5f);
            note.w = f.w * 0.8f, note.h = f.h * 0.5f;
            // The middle note is a little lighter, so the three stay distinct where they overlap.
            DrawBanknote(dl, note, k == 1 ? Mix(color, {1, 1, 1, color.a}, 0.15f) : color, 1);
        }
    } else if (ContainsWord(sprite, {"tick", "check"})) {
        StrokePoly(dl, f, {{0.18f, 0.55f}, {0.42f, 0.78f}, {0.84f, 0.26f}}, ToU32(color), line, false);
    } else if (ContainsWord(sprite, {"cross", "close"})) {
        StrokePoly(dl, f, {{0.22f, 0.22f}, {0.78f, 0.78f}}, ToU32(color), line, false);
        StrokePoly(dl, f, {{0.78f, 0.22f}, {0.22f, 0.78f}}, ToU32(color), line, false);
    } else if (ContainsWord(sprite, {"hand"})) {
        DrawHand(dl, f, color);
    } else if (ContainsWord(sprite, {"spiral", "rays", "burst"})) {
        DrawRays(dl, f, color, fill);
    } else if (ContainsWord(sprite, {"cash", "money", "bill"})) {
        DrawBanknote(dl, f, color, fill);
    } else if (ContainsWord(sprite, {"coin"})) {
        DrawCoin(dl, f, color, fill);
    } else if (ContainsWord(sprite, {"circle", "round", "dot"})) {
        FillPoly(dl, f, CutAt(EllipsePoly(f), fill), ToU32(color));
    } else if (ContainsWord(sprite, {"frame", "outline"})) {
        StrokePoly(dl, f, RoundedRectPoly(f, CornerRadius(f)), ToU32(color), std::max(1.5f, 0.06f * f.Min()), true);
    } else if (ContainsWord(sprite, {"square", "rect", "bar", "fill"})) {
        FillPoly(dl, f, CutAt({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, fill), ToU32(color));
    } else if (ContainsWord(sprite, {"panel"})) {
        Frame shadow = f;
        const float off = std::max(2.0f, 0.03f * f.Min());
        // The offset is in screen pixels, not along vy, so the shadow falls straight down even
        // from a rotated panel.
        shadow.tl = ImVec2(f.tl.x, f.tl.y + off);
        FillPoly(dl, shadow, CutAt(RoundedRectPoly(f, CornerRadius(f)), fill), ToU32({0, 0, 0, 0.28f * color.a}));
        FillPoly(dl, f, CutAt(RoundedRectPoly(f, CornerRadius(f)), fill), ToU32(color));
    } else {
        FillPoly(dl, f, CutAt(RoundedRectPoly(f, CornerRadius(f)), fill), ToU32(color));
    }
}

// ============================================================ controls

void UiPainter::PaintControl(engine::Selectable* s, ImDrawList* dl) {
    engine::RectTransform* rt = s->rectTransform();
    if (!rt) return;
    const engine::Object* o = s->gameObject();
    // A graphic on the same object was painted just before by PaintObject, so the control must not
    // cover it with a default face.
    const bool hasOwnGraphic = o->GetComponent<engine::Graphic>() != nullptr;
    const engine::RectTransform::Rect r = rt->ScreenRect();
    if (r.w < 1 || r.h < 1) return;
    const bool enabled = s->IsInteractable();
    const float alpha = enabled ? 1.0f : 0.5f;

    // The slider is drawn wholly here in its own colours, which is why CollectTints leaves sliders
    // out.
    if (auto* slider = dynamic_cast<engine::Slider*>(s)) {
        const float knob = 0.42f * r.h;
        // The track is inset by the knob's radius, so the knob stays inside the rect at both ends:
        // 300 × 50 gives a radius of 21 and a travel from 21 to 279.
        const float x0 = r.x + knob, x1 = r.x + r.w - knob, cy = r.y + 0.5f * r.h;
        const float th = std::max(3.0f, 0.28f * r.h);
        const float t = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        const float kx = x0 + (x1 - x0) * t;
        engine::Color fillColor{0.26f, 0.62f, 0.98f, 1};
        // The target's own colour is read without a tint; being disabled shows through alpha
        // instead.
        if (slider->targetGraphic) fillColor = slider->targetGraphic->color;
        dl->AddRectFilled(ImVec2(x0, cy - th / 2), ImVec2(x1, cy + th / 2), ToU32({0, 0, 0, 0.35f}, alpha), th / 2);
        dl->AddRectFilled(ImVec2(x0, cy - th / 2), ImVec2(kx, cy + th / 2), ToU32(fillColor, alpha), th / 2);
        dl->AddCircleFilled(ImVec2(kx, cy + 2), knob, ToU32({0, 0, 0, 0.25f}, alpha), 24);
        dl->AddCircleFilled(ImVec2(kx, cy), knob, ToU32(slider->isPressed() ? engine::Color{0.85f, 0.88f, 0.92f, 1}
                                                                            : engine::Color{1, 1, 1, 1},
                                                        alpha),
                            24);
        return;
    }
    if (auto* toggle = dynamic_cast<engine::Toggle*>(s)) {
        if (hasOwnGraphic || toggle->graphic || toggle->targetGraphic) return;  // its pictures show it
        // Half the width at most, so the switch of 1.8 times its height fits: a 100 × 60 rect
        // gives 90 × 50.
        const float h = std::min(r.h, 0.5f * r.w), w = 1.8f * h;
        const ImVec2 a(r.x + 0.5f * (r.w - w), r.y + 0.5f * (r.h - h));
        const bool on = toggle->isOn();
        dl->AddRectFilled(a, ImVec2(a.x + w, a.y + h),
                          ToU32(on ? engine::Color{0.30f, 0.78f, 0.40f, 1} : engine::Color{0.55f, 0.57f, 0.62f, 1}, alpha),
                          h / 2);
        const float kr = 0.42f * h;
        dl->AddCircleFilled(ImVec2(on ? a.x + w - h / 2 : a.x + h / 2, a.y + h / 2), kr, ToU32({1, 1, 1, 1}, alpha), 24);
        return;
    }
    if (auto* field = dynamic_cast<engine::InputField*>(s)) {
        const bool focused = field->isFocused();
        if (!hasOwnGraphic) {
            const float rad = std::min(0.2f * r.h, 14.0f);
            dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h), ToU32({1, 1, 1, 0.95f}, alpha), rad);
            dl->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h),
                        ToU32(focused ? engine::Color{0.26f, 0.62f, 0.98f, 1} : engine::Color{0.55f, 0.57f, 0.62f, 1},
                              alpha),
                        rad, 0, focused ? 3.0f : 1.5f);
        }
        // The text: its own Text component draws it; otherwise the field does.
        float caretX = 0, caretY = 0, caretH = 0;
        // Measured only, with the same size, rect and alignment PaintGraphic uses for this
        // component, so the caret meets the drawn text without the text being painted twice.
        if (engine::Text* tc = field->textComponent; tc && tc->rectTransform() && tc->IsShown()) {
            const float px = TextPixels(tc, tc->fontSize);
            const auto tr = tc->rectTransform()->ScreenRect();
            const PlacedText p = DrawTextIn(dl, fonts_.For(px), px, tc->text, ImVec2(tr.x, tr.y),
                                            ImVec2(tr.x + tr.w, tr.y + tr.h), tc->alignment, tc->color, false);
            caretX = p.lastLineRight, caretY = p.y, caretH = px;
        } else {
            // With no text component shown, sizes follow the field's height: at 40 pixels the text
            // is 22 high with 12 of padding, aligned left.
            const float px = 0.55f * r.h, pad = 0.3f * r.h;
            const PlacedText p = DrawTextIn(dl, fonts_.For(px), px, field->text(), ImVec2(r.x + pad, r.y),
                                            ImVec2(r.x + r.w - pad, r.y + r.h), 1, {0.1f, 0.1f, 0.12f, alpha});
            caretX = p.lastLineRight, caretY = p.y, caretH = px;
        }
        // On for 0.6 of each second. time_ is unscaled, so the caret goes on blinking while the
        // game's time is stopped.
        if (focused && std::fmod(time_, 1.0) < 0.6)
            dl->AddLine(ImVec2(caretX + 2, caretY), ImVec2(caretX + 2, caretY + caretH), ToU32({0.1f, 0.1f, 0.12f, 1}),
                        std::max(1.5f, caretH * 0.06f));
        return;
    }
    // Buttons look like their graphics (tinted in PaintGraphic); one without any gets a plain face.
    if (!hasOwnGraphic && !s->targetGraphic && o->transform()->childCount() == 0)
        dl->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.w, r.y + r.h),
                          ToU32(s->isPressed() ? engine::Color{0.75f, 0.78f, 0.82f, 1} : engine::Color{0.92f, 0.94f, 0.96f, 1},
                                alpha),
                          std::min(0.2f * std::min(r.w, r.h), 24.0f));
}

// ============================================================ the walk

namespace {
// One disabled canvas on the object is enough. Both walks return on it before reaching the
// children, so the whole subtree disappears.
bool CanvasHides(const engine::Object* o) {
    for (engine::Canvas* c : o->GetComponents<engine::Canvas>())
        if (!c->enabled()) return true;
    return false;
}

void CollectTints(const engine::Object* o,
                  std::unordered_map<const engine::Graphic*, const engine::Selectable*>& out) {
    // The same test as in PaintObject, so hidden branches are skipped by both walks.
    if (!o->activeInHierarchy() || CanvasHides(o)) return;
    for (engine::Selectable* s : o->GetComponents<engine::Selectable>()) {
        if (!s->enabled() || dynamic_cast<engine::Slider*>(s)) continue;
        // An explicit target comes first, then the graphic on the control's own object. A control
        // with neither adds no tint.
        const engine::Graphic* g = s->targetGraphic ? s->targetGraphic : o->GetComponent<engine::Graphic>();
        // When several controls share a graphic, the one visited last sets the tint; deeper
        // objects come after their parents.
        if (g && !g->IsDestroyed()) out[g] = s;
    }
    for (const engine::Transform* ch : o->transform()->children()) CollectTints(ch->gameObject(), out);
}
}  // namespace

void UiPainter::PaintObject(engine::Object* o, ImDrawList* dl) {
    if (!o->activeInHierarchy() || CanvasHides(o)) return;
    // Two passes, so a control's drawing lies over its object's graphics whatever the order of the
    // components. Children follow, and so lie over both.
    for (const auto& up : o->components()) {
        engine::Component* c = up.get();
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* g = dynamic_cast<engine::Graphic*>(c)) PaintGraphic(g, dl);
    }
    for (const auto& up : o->components()) {
        engine::Component* c = up.get();
        if (c->IsDestroyed() || !c->enabled()) continue;
        if (auto* s = dynamic_cast<engine::Selectable*>(c)) PaintControl(s, dl);
    }
    for (const engine::Transform* ch : o->transform()->children()) PaintObject(ch->gameObject(), dl);
}

void UiPainter::Paint(engine::Runtime& rt, ImDrawList* dl) {
    time_ = rt.time().unscaledTime;
    engine::UI::SyncLayout();  // what is drawn is what the pointer hits
    const std::vector<engine::Canvas*> canvases = engine::UI::Canvases();
    // The keys are raw pointers from the last frame, whose objects may be gone by now.
    tintedBy_.clear();
    // Tints are gathered over all canvases before anything is painted, because a control may come
    // later in the walk than the graphic it tints.
    for (engine::Canvas* c : canvases)
        if (c->isActiveAndEnabled()) CollectTints(c->gameObject(), tintedBy_);
    // Canvases are painted in the order the list gives, a later one over the earlier ones.
    for (engine::Canvas* c : canvases)
        if (c->isActiveAndEnabled()) PaintObject(c->gameObject(), dl);
}

}  // namespace window
