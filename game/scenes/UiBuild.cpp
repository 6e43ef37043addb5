/*
 * Builds UI objects in layers: Rect makes the placed object, AddImage, AddText and AddButton put
 * components on it, and Label and MakeButton combine these steps. Nothing is kept between calls;
 * each builder hands back the new object or component so the caller can wire it further.
 * MakeCanvas makes the roots that the rects are parented under.
 */
#include "scenes/UiBuild.h"

#include "engine/scene/object.h"
#include "engine/ui/ui.h"
#include "services/SoundBank.h"
#include "services/SoundController.h"

using engine::Object;
using engine::Vec2;

namespace scenes {

Object* Rect(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    Object* o = Object::Create(name);
    if (parent) o->transform()->SetParent(parent->transform(), false);
    auto* rt = o->AddComponent<engine::RectTransform>();
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the full
    // size: {460, 150} stays 460 by 150 under any parent.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

Object* FullRect(const std::string& name, Object* parent) {
    Object* o = Rect(name, parent, {0, 0}, {0, 0}, {0, 0});
    auto* rt = o->GetComponent<engine::RectTransform>();
    // The anchors now span the parent, and the zero position and sizeDelta from Rect leave no
    // margin.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    return o;
}

engine::Image* AddImage(Object* o, const std::string& sprite, engine::Color color, bool raycast) {
    auto* img = o->AddComponent<engine::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = raycast;
    return img;
}

engine::Text* AddText(Object* o, const std::string& text, int fontSize, engine::Color color) {
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // Otherwise a caption lying over a button could take the press meant for the picture below.
    t->raycastTarget = false;
    return t;
}

Object* Label(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size, const std::string& text,
              int fontSize, engine::Color color) {
    Object* o = Rect(name, parent, anchor, pos, size);
    AddText(o, text, fontSize, color);
    return o;
}

engine::Button* AddButton(Object* o, engine::Image* graphic) {
    auto* b = o->AddComponent<engine::Button>();
    b->targetGraphic = graphic;
    // Heard before the button's own listeners run (a listener may change the sound setting).
    b->onClick.AddListener([] { SoundController::Play(sound_bank::kClick, 0.5f); }, b);
    return b;
}

engine::Button* MakeButton(const std::string& name, Object* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           const std::string& caption, int fontSize, engine::Color color) {
    Object* o = Rect(name, parent, anchor, pos, size);
    auto* b = AddButton(o, AddImage(o, "button", color, true));
    // The caption is a child centred at the button's own size, so it moves and scales with the
    // button.
    if (!caption.empty()) Label(name + "Text", o, kCentre, {0, 0}, size, caption, fontSize);
    return b;
}

Object* OnUiLayer(Object* o) {
    o->layer = kUiLayer;
    return o;
}

Object* MakeCanvas(const std::string& name, int sortingOrder) {
    // Only the canvas root gets the layer here; Rect sets none on the children.
    Object* o = OnUiLayer(Object::Create(name));
    auto* c = o->AddComponent<engine::Canvas>();
    c->sortingOrder = sortingOrder;
    return o;
}

}  // namespace scenes
