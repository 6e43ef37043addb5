// The HUD's drawn icons (see ui_icons.h). Each icon is laid out in a unit square
// (x right, y down, 0..1) and drawn through At(), strokes a fixed share of the size.
#include "app/window/ui_icons.h"

#include <algorithm>
#include <cmath>

namespace window {

namespace {

constexpr float kPi = 3.14159265f;

struct Square {
    ImVec2 o;
    float s;
    ImVec2 At(float x, float y) const { return ImVec2(o.x + x * s, o.y + y * s); }
    float Len(float v) const { return v * s; }
};

void Line(ImDrawList* dl, const Square& q, float x0, float y0, float x1, float y1, ImU32 c, float t) {
    dl->AddLine(q.At(x0, y0), q.At(x1, y1), c, q.Len(t));
}

void Arc(ImDrawList* dl, const Square& q, float cx, float cy, float r, float a0, float a1, ImU32 c, float t) {
    const int seg = std::clamp(static_cast<int>(q.Len(r) * std::fabs(a1 - a0) / 3), 8, 48);
    dl->PathArcTo(q.At(cx, cy), q.Len(r), a0, a1, seg);
    dl->PathStroke(c, ImDrawFlags_None, q.Len(t));
}

// A phone: a rounded outline with a speaker slot; `shake` adds the buzz marks beside it.
void Phone(ImDrawList* dl, const Square& q, ImU32 c, bool shake) {
    const float t = 0.075f;
    dl->AddRect(q.At(0.34f, 0.16f), q.At(0.66f, 0.84f), c, q.Len(0.07f), 0, q.Len(t));
    Line(dl, q, 0.45f, 0.73f, 0.55f, 0.73f, c, t);
    if (!shake) return;
    for (float side : {-1.0f, 1.0f}) {
        const float x0 = 0.5f + side * 0.26f, x1 = 0.5f + side * 0.36f;
        dl->PathLineTo(q.At(x0, 0.30f));
        dl->PathLineTo(q.At(x1, 0.40f));
        dl->PathLineTo(q.At(x0, 0.50f));
        dl->PathLineTo(q.At(x1, 0.60f));
        dl->PathLineTo(q.At(x0, 0.70f));
        dl->PathStroke(c, ImDrawFlags_None, q.Len(0.06f));
    }
}

// A speaker: the box and its cone, pointing right, at the left of the square.
void Speaker(ImDrawList* dl, const Square& q, ImU32 c) {
    const ImVec2 body[] = {q.At(0.14f, 0.38f), q.At(0.30f, 0.38f), q.At(0.50f, 0.20f),
                           q.At(0.50f, 0.80f), q.At(0.30f, 0.62f), q.At(0.14f, 0.62f)};
    dl->AddConvexPolyFilled(body, 6, c);
}

void Slash(ImDrawList* dl, const Square& q, ImU32 c) { Line(dl, q, 0.18f, 0.18f, 0.82f, 0.82f, c, 0.09f); }

void Restart(ImDrawList* dl, const Square& q, ImU32 c) {
    // Three quarters and a bit of a circle, the arrow at its upper end pointing on round.
    const float r = 0.30f, a0 = -0.35f * kPi, a1 = 1.25f * kPi;
    Arc(dl, q, 0.5f, 0.53f, r, a0, a1, c, 0.09f);
    const float ex = 0.5f + r * std::cos(a0), ey = 0.53f + r * std::sin(a0);
    // The tangent at the start, against the arc's direction (the arrow leads the turn back).
    const float tx = std::sin(a0), ty = -std::cos(a0);
    const float nx = std::cos(a0), ny = std::sin(a0);
    const float len = 0.20f, half = 0.13f;
    dl->AddTriangleFilled(q.At(ex + tx * len, ey + ty * len), q.At(ex + nx * half, ey + ny * half),
                          q.At(ex - nx * half, ey - ny * half), c);
}

void Hammer(ImDrawList* dl, const Square& q, ImU32 c) {
    // Drawn turned by 45 degrees: the handle from lower right to the head at upper left.
    const float ca = std::cos(-0.25f * kPi), sa = std::sin(-0.25f * kPi);
    auto rot = [&](float x, float y) {  // about the square's centre
        const float dx = x - 0.5f, dy = y - 0.5f;
        return q.At(0.5f + dx * ca - dy * sa, 0.5f + dx * sa + dy * ca);
    };
    // Handle (a long thin bar) and head (a block across its top), in the unturned square.
    const ImVec2 handle[] = {rot(0.45f, 0.36f), rot(0.55f, 0.36f), rot(0.55f, 0.92f), rot(0.45f, 0.92f)};
    dl->AddConvexPolyFilled(handle, 4, c);
    const ImVec2 head[] = {rot(0.22f, 0.12f), rot(0.78f, 0.12f), rot(0.78f, 0.36f), rot(0.22f, 0.36f)};
    dl->AddConvexPolyFilled(head, 4, c);
    const ImVec2 face[] = {rot(0.78f, 0.10f), rot(0.86f, 0.14f), rot(0.86f, 0.34f), rot(0.78f, 0.38f)};
    dl->AddConvexPolyFilled(face, 4, c);
}

void PlusOne(ImDrawList* dl, const Square& q, ImU32 c) {
    const float t = 0.11f;
    Line(dl, q, 0.10f, 0.52f, 0.46f, 0.52f, c, t);  // the plus
    Line(dl, q, 0.28f, 0.34f, 0.28f, 0.70f, c, t);
    Line(dl, q, 0.70f, 0.18f, 0.70f, 0.84f, c, t);  // the one: stem, flag, foot
    Line(dl, q, 0.72f, 0.20f, 0.56f, 0.32f, c, t * 0.9f);
    Line(dl, q, 0.56f, 0.84f, 0.84f, 0.84f, c, t * 0.9f);
}

void Sliders(ImDrawList* dl, const Square& q, ImU32 c) {
    const float ys[] = {0.28f, 0.50f, 0.72f}, knobs[] = {0.36f, 0.66f, 0.46f};
    for (int i = 0; i < 3; ++i) {
        Line(dl, q, 0.16f, ys[i], 0.84f, ys[i], c, 0.06f);
        dl->AddCircleFilled(q.At(knobs[i], ys[i]), q.Len(0.085f), c, 20);
    }
}

}  // namespace

bool DrawIcon(ImDrawList* dl, const std::string& name, ImVec2 min, ImVec2 max, ImU32 color) {
    const float s = std::min(max.x - min.x, max.y - min.y);
    if (!(s > 1)) return true;  // too small to show anything, known or not
    const Square q{ImVec2(0.5f * (min.x + max.x - s), 0.5f * (min.y + max.y - s)), s};
    if (name == "haptic_on") {
        Phone(dl, q, color, true);
    } else if (name == "haptic_off") {
        Phone(dl, q, color, false);
        Slash(dl, q, color);
    } else if (name == "sound_on") {
        Speaker(dl, q, color);
        Arc(dl, q, 0.50f, 0.50f, 0.16f, -0.28f * kPi, 0.28f * kPi, color, 0.07f);
        Arc(dl, q, 0.50f, 0.50f, 0.30f, -0.30f * kPi, 0.30f * kPi, color, 0.07f);
    } else if (name == "sound_off") {
        Speaker(dl, q, color);
        Line(dl, q, 0.62f, 0.38f, 0.86f, 0.62f, color, 0.08f);
        Line(dl, q, 0.86f, 0.38f, 0.62f, 0.62f, color, 0.08f);
    } else if (name == "restart") {
        Restart(dl, q, color);
    } else if (name == "hammer") {
        Hammer(dl, q, color);
    } else if (name == "plus_one") {
        PlusOne(dl, q, color);
    } else if (name == "tester") {
        Sliders(dl, q, color);
    } else {
        return false;
    }
    return true;
}

}  // namespace window
