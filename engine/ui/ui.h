// The retained UI tree: canvases, rect transforms, graphics (image, text) and
// the controls (button, slider, toggle, input field), the event system that
// turns the pointer into clicks and drags, the UI ray cast and the point
// conversions.
//
// Sections: canvas · rect transform · graphics · controls · event system ·
// queries and the layout sync · tweens.
//
// Coordinates. A UI element is an Object with a RectTransform under an object
// with a Canvas. Its Transform carries the usual local pose; the canvas's own
// Transform is placed by the UI so that WORLD space under a canvas is SCREEN
// PIXELS (top-left origin, y down): a UI object's transform()->position() is
// its pivot's screen point, and SetPosition(screenPoint) puts it there.
// LOCAL space under a canvas is canvas units with y UP (the canvas's transform
// has scale (s, -s, 1), s = scaleFactor()), as are anchors, pivot,
// anchoredPosition and sizeDelta: anchor (0,0) is the parent's bottom-left,
// (1,1) its top-right; anchoredPosition.y > 0 moves up.
//
// anchoredPosition and the Transform's localPosition describe the same thing
// (localPosition.xy = the anchor reference point + anchoredPosition). Either
// may be written; the UI reconciles them when it next syncs: at the rect's
// Awake (after a whole scene or Batch is built), at the start of the event
// system's Update (before the other Update hooks), after the tweens each
// frame, in every query below, and in Sync(). If both were written since the
// last sync, anchoredPosition wins. Code that writes one and reads the other
// within the same hook calls Sync() in between.
//
// Draw order: root canvases by sortingOrder (equal ones by creation), each
// canvas's tree depth-first with a parent before its children and siblings in
// child order — later is on top. A Canvas below another canvas is drawn as part
// of its parent canvas. Only active objects under active canvases draw or
// receive the pointer. The front end draws UI::DrawList() in order, each
// graphic on its rect's GetScreenCorners() (rotation and scale included), text
// at fontSize * ScreenScale().y pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/math.h"
#include "engine/loop/runtime.h"
#include "engine/scene/component.h"

namespace engine {

class RectTransform;
class Selectable;

// ============================================================ canvas

/// A screen-overlay canvas that scales with the screen size against
/// `referenceResolution`.
class Canvas : public Component {
public:
    Vec2 referenceResolution{1080, 1920};
    /// 0: match the width, 1: the height; between: a logarithmic blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    /// Screen pixels per canvas unit.
    float scaleFactor() const;
    /// The canvas size in canvas units (the screen size / scaleFactor()).
    Vec2 size() const;
    /// True when no ancestor carries a Canvas.
    bool isRootCanvas() const;
    /// The root canvas this one draws with (itself when it is a root).
    Canvas* rootCanvas() const;
    /// Places the canvas transform for the current screen (root canvases only).
    void Sync() const;

    void Awake() override;

private:
    friend class UISystem;
    void Place() const;  // Sync() for a canvas known to be a root
};

// ============================================================ rect transform

class RectTransform : public Component {
public:
    Vec2 anchorMin{.5f, .5f}, anchorMax{.5f, .5f}, pivot{.5f, .5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    /// A rectangle; for ScreenRect in pixels with (x, y) its top-left corner.
    struct Rect {
        float x, y, w, h;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    /// The rect's bounding box on screen in pixels (top-left origin), after the
    /// parents' rects and the world scale and rotation of the object.
    Rect ScreenRect() const;
    /// Centre of ScreenRect() in pixels.
    Vec2 ScreenCenter() const;
    /// The four corners on screen in pixels: bottom-left, top-left, top-right,
    /// bottom-right of the rect as laid out (before a flip by negative scale).
    void GetScreenCorners(Vec2 out[4]) const;
    /// Screen pixels per local unit along the rect's own x and y (always
    /// positive): the canvas scale times the world scale, for text sizes.
    Vec2 ScreenScale() const;

    /// The rect in local space (canvas units, y up, relative to the pivot):
    /// x, y = its bottom-left corner, w, h = its size.
    Rect rect() const;
    /// Size in canvas units: the anchors' span in the parent plus sizeDelta.
    Vec2 size() const;
    /// The canvas the element belongs to (nearest ancestor Canvas), or nullptr.
    Canvas* canvas() const;

    /// Reconciles anchoredPosition and localPosition for this element and its
    /// ancestors (see the header comment).
    void Sync() const;

    void Awake() override;

private:
    friend struct UI;
    friend class UISystem;
    Vec2 ParentSize() const;   // parent's rect size in canvas units
    Vec2 ParentMin() const;    // parent's rect bottom-left in its local space
    Vec2 AnchorReference(Vec2 parentSize, Vec2 parentMin) const;
    void SyncSelf() const;
    void SyncSelfWith(Vec2 parentSize, Vec2 parentMin) const;  // parent rect known
    mutable Vec2 syncedAnchored_{0, 0};
    mutable Vec2 syncedLocal_{0, 0};
};

// ============================================================ graphics

/// Something drawn on a canvas; with raycastTarget it receives the pointer
/// and blocks what lies under it.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    /// Whether the screen point lies on this graphic's rect (rotation and scale honoured).
    bool ContainsScreenPoint(Vec2 screenPx) const;
    /// Active, enabled and under an active, enabled canvas.
    bool IsShown() const;

private:
    friend struct UI;
    bool HitUnsynced(Vec2 screenPx) const;  // the layout is already synced
};

class Image : public Graphic {
public:
    std::string sprite;     // sprite name the front end maps to a picture
    float fillAmount = 1;   // 0..1, horizontal fill from the left
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 40;      // canvas units
    int alignment = 0;      // 0 centre, 1 left, 2 right
};

// ============================================================ controls

/// Base of the controls. A control is pressed through a raycast-target graphic
/// on its own object or on one of its descendants.
class Selectable : public Component {
public:
    bool interactable = true;
    /// The graphic tinted by the control's state (optional; the front end uses it).
    Graphic* targetGraphic = nullptr;

    /// interactable, active and enabled.
    bool IsInteractable() const;
    RectTransform* rectTransform() const;

    // Pointer handling, called by the EventSystem.
    virtual void OnPointerDown(Vec2 /*screenPx*/) {}
    virtual void OnDrag(Vec2 /*screenPx*/) {}
    virtual void OnPointerUp(Vec2 /*screenPx*/) {}
    /// Press and release over this control.
    virtual void OnPointerClick() {}
    /// The control stopped being the selected one (a press elsewhere).
    virtual void OnDeselect() {}
    /// True while the pointer that pressed it is still down.
    bool isPressed() const { return pressed_; }

private:
    friend class EventSystem;
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    Event<> onClick;
    void OnPointerClick() override;
};

/// A horizontal slider (minimum at the left). A press on it jumps the value to
/// the pointer, and dragging moves it.
class Slider : public Selectable {
public:
    float minValue = 0, maxValue = 1;
    bool wholeNumbers = false;

    /// The stored value clamped to the present range (rounded with wholeNumbers).
    float value() const;
    /// Clamps (and rounds) the value; when that changes the value, onValueChanged runs.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// (value - min) / (max - min); 0 for an empty range.
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    Event<float> onValueChanged;

    void OnPointerDown(Vec2 screenPx) override;
    void OnDrag(Vec2 screenPx) override;

private:
    float Clamp(float v) const;
    void SetFromScreen(Vec2 screenPx);
    float value_ = 0;
};

/// An on/off switch; a click flips it.
class Toggle : public Selectable {
public:
    bool isOn() const { return isOn_; }
    /// When the state changes, onValueChanged runs with the new state.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);
    Event<bool> onValueChanged;
    /// The checkmark graphic, enabled exactly while the toggle is on (optional).
    Graphic* graphic = nullptr;

    void OnPointerClick() override;

private:
    bool isOn_ = true;
};

/// A one-line text field. A click (or ActivateInputField) focuses it; while
/// focused, the frame's typed text (InputState::typedText) is appended and key
/// presses edit it ("BACKSPACE" deletes the last character; "RETURN",
/// "KP_ENTER" and "ESCAPE" end the edit, as does a press elsewhere). Without
/// typed text (InputState::textInput unset) the key names type too: "0".."9",
/// "A".."Z", "SPACE", "MINUS", "PERIOD". Within a frame the text goes in
/// before the keys, so a line typed and entered in one frame keeps its end.
class InputField : public Selectable {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber };
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;  // 0: no limit
    /// The text component that shows the field's text (optional).
    Text* textComponent = nullptr;

    std::string text() const { return text_; }
    /// When the text changes, onValueChanged runs with the new text.
    void SetText(std::string t);
    void SetTextWithoutNotify(std::string t);
    Event<std::string> onValueChanged;
    /// Raised with the text when an edit ends.
    Event<std::string> onEndEdit;

    bool isFocused() const { return focused_; }
    /// Focuses the field and makes it the current event system's selected
    /// control, so the keyboard reaches it without a click on it.
    void ActivateInputField();
    void DeactivateInputField();
    /// Applies one key press (names as in engine/input) to a focused field.
    void ProcessKey(const std::string& key);
    /// Appends typed text (UTF-8) to a focused field, character by character:
    /// control characters, broken UTF-8 and characters the content type or
    /// the character limit refuse are left out.
    void ProcessText(const std::string& typed);
    /// The character a key name types ('A' for "A", ' ' for "SPACE"); 0 for the
    /// editing keys and the keys that type nothing.
    static char KeyCharacter(const std::string& key);

    void OnPointerClick() override;
    void OnDeselect() override;

private:
    std::string Filter(std::string t) const;
    std::string text_;
    bool focused_ = false;
};

// ============================================================ event system

/// Turns the primary pointer into UI events, once per frame before the other
/// Update hooks (kExecutionOrder -1000). Only the first active EventSystem
/// (EventSystem::current()) acts.
///  - press: the topmost raycast-target graphic under the pointer decides; the
///    control on it or on its nearest ancestor with one gets OnPointerDown
///    (if interactable) — a graphic on top that belongs to no control blocks;
///  - held: the pressed control gets OnDrag with every pointer position;
///  - release: OnPointerUp, and OnPointerClick when the control found under the
///    pointer is the pressed one and is still interactable (Button: onClick;
///    Toggle: flips; InputField: focus).
class EventSystem : public Component {
public:
    static constexpr int kExecutionOrder = -1000;
    static EventSystem* current();

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    /// The control being pressed, or nullptr.
    Selectable* pressed() const { return pressed_; }
    /// The control that took the last click (a focused input field), or nullptr.
    Selectable* selected() const { return selected_; }
    /// Makes `s` the selected control (nullptr: none); the one selected
    /// before gets OnDeselect.
    void Select(Selectable* s);

private:
    friend class UISystem;
    Selectable* HandlerAt(Vec2 screenPx) const;
    void Release();
    Selectable* pressed_ = nullptr;
    Selectable* selected_ = nullptr;
};

// ============================================================ queries and the layout sync

struct UI {
    /// Objects of the raycast-target graphics under the point, topmost first.
    static std::vector<Object*> RaycastAll(Vec2 screenPx);
    /// The graphics under the point, topmost first.
    static std::vector<Graphic*> RaycastGraphics(Vec2 screenPx);
    /// The screen point in `rect`'s local space (canvas units, y up, relative
    /// to its pivot). False (and zero) when the rect is degenerate (zero scale).
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, Vec2 screenPx, Vec2& localOut);
    /// A screen point in a canvas's local units (y up, origin at the centre).
    static Vec2 ScreenToCanvasPoint(const Canvas* canvas, Vec2 screenPx);
    /// The first object (creation order) with that name that is active in the
    /// hierarchy and under an active canvas, or nullptr.
    static Object* FindShown(const std::string& name);
    /// Every shown graphic in draw order (back to front).
    static std::vector<Graphic*> DrawList();
    /// Root canvases in draw order.
    static std::vector<Canvas*> Canvases();
    /// Reconciles every rect of the current runtime (see the header comment).
    static void SyncLayout();
};

/// Per-runtime UI registry (canvases and event systems, registered at Awake)
/// and the per-frame layout sync, which runs after the tweens.
///
/// The sync walks every rect under the root canvases, parents first. The walk's
/// order (which rect, which parent, which canvas sizes it) is kept between
/// syncs and worked out again only when the tree may have changed: a parent,
/// a component (Runtime::hierarchyVersion()) or the list of canvases. The
/// values themselves (sizes, anchors, positions, the screen) are read afresh
/// in every sync.
class UISystem : public Subsystem {
public:
    void OnFrame() override;
    void OnComponentDestroyed(Component* c) override;
    int Priority() const override { return 100; }

    std::vector<Canvas*> canvases;
    std::vector<EventSystem*> eventSystems;

private:
    /// One object of the walk: a root canvas (its size from `canvas`), a rect
    /// synced against its parent's rect, a canvas without a rect (its own
    /// size), or anything else (an empty rect for its children).
    struct Node {
        enum Kind : unsigned char { kRoot, kRect, kNestedCanvas, kPlain } kind;
        int parent;  // index of the parent node; -1 for a root
        const Canvas* canvas;  // kRoot, kNestedCanvas: the canvas that sizes the object
        const Canvas* placed;  // kRoot: the root canvas placed before the tree
        RectTransform* rect;   // kRect
        Vec2 size{0, 0}, min{0, 0};  // worked out in each sync
    };
    void Rebuild(const Runtime& rt);
    void AddTree(const Object* o, int parent, const Canvas* root);
    std::vector<Node> nodes_;
    std::vector<Canvas*> builtCanvases_;  // `canvases` when nodes_ was built
    std::uint64_t builtVersion_ = 0;
    bool built_ = false;
};

// ============================================================ tweens

namespace tween {
class Tween;
/// Moves the anchored position to `to` over `d` seconds (target = the rect's
/// Transform*, linked to its object).
Tween DOAnchorPos(RectTransform* rect, Vec2 to, float d);
/// Shakes the anchored position around where it is when the tween starts and
/// returns there: `vibrato` moves per second, each up to `strength` canvas
/// units in a direction that turns by at most `randomness` degrees from the
/// last, shrinking to 0 over the tween when fadeOut.
Tween DOShakeAnchorPos(RectTransform* rect, float d, float strength, int vibrato = 10, float randomness = 90,
                       bool snapping = false, bool fadeOut = true);
}  // namespace tween

}  // namespace engine
