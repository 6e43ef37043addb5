// Small builders for UI objects of the scene parts: rects, images, texts,
// buttons and canvases. Positions and sizes are canvas units (y up), anchors
// 0..1 within the parent.
#pragma once

#include <string>

#include "engine/core/math.h"

namespace engine {
class Object;
class Image;
class Text;
class Button;
}  // namespace engine

namespace scenes {

inline const engine::Vec2 kCentre{0.5f, 0.5f};
inline const engine::Vec2 kTop{0.5f, 1};
inline const engine::Vec2 kBottom{0.5f, 0};
inline const engine::Vec2 kTopLeft{0, 1};
inline const engine::Vec2 kTopRight{1, 1};
/// Number of the "UI" layer.
inline constexpr int kUiLayer = 5;

/// An object with a RectTransform under `parent` (nullptr: the scene root).
engine::Object* Rect(const std::string& name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos,
                     engine::Vec2 size);
/// A rect stretched over the whole parent.
engine::Object* FullRect(const std::string& name, engine::Object* parent);
engine::Image* AddImage(engine::Object* o, const std::string& sprite, engine::Color color, bool raycast);
/// A text that lets the pointer through.
engine::Text* AddText(engine::Object* o, const std::string& text, int fontSize, engine::Color color);
engine::Object* Label(const std::string& name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos,
                      engine::Vec2 size, const std::string& text, int fontSize,
                      engine::Color color = {1, 1, 1, 1});
/// A button: a "button" picture in `color` that takes the press and clicks when
/// pressed, with the caption (when not empty) in a white label "<name>Text" over it.
/// A button on `o` drawn by `graphic` that clicks (the click sound) before its own
/// listeners run: every button of the game is made here, so every one is heard.
engine::Button* AddButton(engine::Object* o, engine::Image* graphic);
engine::Button* MakeButton(const std::string& name, engine::Object* parent, engine::Vec2 anchor, engine::Vec2 pos,
                           engine::Vec2 size, const std::string& caption, int fontSize, engine::Color color);
/// Puts `o` on the "UI" layer; returns `o`.
engine::Object* OnUiLayer(engine::Object* o);
/// A screen-overlay canvas object on the "UI" layer.
engine::Object* MakeCanvas(const std::string& name, int sortingOrder);

}  // namespace scenes
