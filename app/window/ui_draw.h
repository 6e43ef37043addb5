// UiPainter: draws the engine's UI tree with ImGui draw lists, on top of the 3D.
//
// Order: root canvases by sortingOrder, each tree depth-first (a parent
// before its children, later siblings on top); on each shown object its
// graphics, then the look of its control. Shapes follow the element's four
// screen corners, so rotation and scale (a turning spiral, a popping button)
// show as the transforms say.
//
// Image: a rounded rectangle of its colour, unless its sprite name asks for a
// shape — names are matched by the words they contain, case-insensitively:
//   "circle", "round", "dot"    ellipse filling the rect
//   "coin"                      a coin: disc with a darker rim
//   "tick", "check"             a check mark
//   "button…cross" / "…close"   a round button of the colour with a white X
//   "cross", "close"            an X
//   "gear", "cog"               a round button of the colour with a white cog
//   "dark", "overlay", "shade", "dim"   a sharp rectangle (screen dims)
//   "pill"                      a rectangle with fully round ends
//   "pile"                      three banknotes (a cash pile)
//   "hand"                      a pointing hand (tutorial)
//   "spiral", "rays", "burst"   sun rays from the centre
//   "cash", "money", "bill"     a banknote
//   "frame", "outline"          a rounded outline
//   "square", "rect", "bar", "fill"   a sharp rectangle
//   "panel"                     a rounded rectangle with a soft shadow
// fillAmount < 1 cuts the shape at that fraction of its width, from the left.
// Text: DejaVu Sans Bold at fontSize canvas units × the element's scale,
// wrapped at the rect width, aligned (0 centre, 1 left, 2 right) and centred
// vertically; light text gets a faint drop shadow.
// Controls: a Button or Toggle tints its target graphic (pressed darker,
// not interactable greyed and half transparent). A Slider draws its track,
// fill and knob; a Toggle without pictures draws a switch; an InputField
// without pictures draws a box with its text, and a caret while focused.
#pragma once

#include <unordered_map>

#include "app/window/fonts.h"
#include "engine/loop/runtime.h"

struct ImDrawList;
namespace engine {
class Graphic;
class Object;
class Selectable;
}  // namespace engine

namespace window {

class UiPainter {
public:
    void SetFonts(const Fonts& f) { fonts_ = f; }
    /// Draws every shown element of `rt`'s canvases into `dl` (screen pixels).
    void Paint(engine::Runtime& rt, ImDrawList* dl);

private:
    void PaintObject(engine::Object* o, ImDrawList* dl);
    void PaintGraphic(engine::Graphic* g, ImDrawList* dl);
    void PaintControl(engine::Selectable* s, ImDrawList* dl);

    Fonts fonts_;
    std::unordered_map<const engine::Graphic*, const engine::Selectable*> tintedBy_;
    double time_ = 0;
};

}  // namespace window
