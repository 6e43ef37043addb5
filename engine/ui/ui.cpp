// The UI tree: canvas placement, rect layout and sync, graphics, controls,
// the event system and the UI queries.
//
// Sections: helpers · canvas · rect transform · graphics · controls ·
// event system · queries · the UI subsystem.
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/storage/log.h"
#include "engine/scene/object.h"

namespace engine {

// ============================================================ helpers

namespace {

// Falls back to 1080 by 1920 without a runtime. A side that is zero, negative or NaN becomes 1,
// because scaleFactor divides by the reference and takes a logarithm of the result.
Vec2 ScreenOf(const Component* c) {
    Runtime* rt = RuntimeOf(c);
    Vec2 s = rt ? rt->input().screen : Vec2(1080, 1920);
    if (!(s.x > 0)) s.x = 1;
    if (!(s.y > 0)) s.y = 1;
    return s;
}

template <class T>
T* Live(T* c) {
    return c && !c->IsDestroyed() ? c : nullptr;
}

/// Maps a screen point to the local x–y plane of a transform (orthographic: the
/// plane's z is ignored). False when the transform squashes the plane flat.
bool ScreenToLocal(const Transform* t, Vec2 screen, Vec2& out) {
    const Mat4 m = t->localToWorldMatrix();
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];  // world xy = [a b; c d] * local xy + o
    const float det = a * d - b * c;
    // NaN is tested separately because it compares false with everything and would slip past the
    // size check.
    if (std::fabs(det) < 1e-9f || std::isnan(det)) {
        out = {0, 0};
        return false;
    }
    const Vec2 v = screen - Vec2(m[3][0], m[3][1]);
    // Inverts the 2x2 part by its determinant. With a scale of 2 and y flipped, a = 2, d = -2 and
    // det = -4, so an offset of (10, 10) pixels gives local (5, -5).
    out = {(d * v.x - b * v.y) / det, (-c * v.x + a * v.y) / det};
    return true;
}

/// True when every Canvas on the object or its ancestors is enabled and one exists.
bool UnderShownCanvas(const Object* o) {
    bool any = false;
    for (const Transform* t = o->transform(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    return any;
}

}  // namespace

// ============================================================ canvas

float Canvas::scaleFactor() const {
    const Vec2 s = ScreenOf(this);
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // The width and height ratios are blended as logarithms, so doubling one side and halving the
    // other cancel out at 0.5. A 2160 by 1920 screen with a 1080 by 1920 reference has logs 1 and
    // 0; a match of 0.5 gives 2^0.5, about 1.41. Match 0 uses the width alone, match 1 the height
    // alone.
    const float logW = std::log2(s.x / rw), logH = std::log2(s.y / rh);
    return std::exp2(logW + (logH - logW) * m);
}

Vec2 Canvas::size() const { return ScreenOf(this) / scaleFactor(); }

// Walks to the top of the hierarchy and keeps the last canvas met, so the outermost one wins,
// enabled or not. A canvas with none above it is its own root.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const { return rootCanvas() == this; }

// A nested canvas is left where its parents put it; just the root is fitted to the screen.
void Canvas::Sync() const {
    if (isRootCanvas()) Place();
}

namespace {
// Writes a local value only when it differs (bit for bit): an unchanged canvas
// keeps the cached world matrices of everything under it.
template <class V, class Set>
void SetIfChanged(const V& now, const V& want, Set set) {
    // Comparing bits rather than values also means a NaN that is already stored counts as
    // unchanged and is not written again on every sync.
    if (std::memcmp(&now, &want, sizeof(V)) != 0) set(want);
}
}  // namespace

void Canvas::Place() const {
    // World space under the canvas is screen pixels, y down; local is canvas units, y up.
    const Vec2 s = ScreenOf(this);
    const float k = scaleFactor();
    Transform* t = transform();
    const Vec3 centre(s.x * 0.5f, s.y * 0.5f, 0);
    // As SetPosition and SetRotation would write them.
    const Vec3 lp = t->parent() ? t->parent()->InverseTransformPoint(centre) : centre;
    SetIfChanged(t->localPosition(), lp, [t](const Vec3& v) { t->SetLocalPosition(v); });
    const Quat lq = t->parent() ? glm::normalize(glm::inverse(t->parent()->rotation()) * QuatIdentity()) : QuatIdentity();
    SetIfChanged(t->localRotation(), lq, [t](const Quat& q) { t->SetLocalRotation(q); });
    // The negative y scale turns y-up canvas units into y-down pixels. With k = 1 on a 1080 by
    // 1920 screen, local (0, 100) lands at pixel (540, 860), above the centre.
    Vec3 scale(k, -k, 1);
    if (t->parent()) {
        // Dividing by the parent's world scale cancels it, so the canvas still ends up at k pixels
        // per unit: k = 2 under a parent scaled by 4 needs a local 0.5. An axis the parent scales
        // to zero is left undivided.
        const Vec3 ps = t->parent()->lossyScale();
        scale = {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                 ps.z != 0 ? scale.z / ps.z : scale.z};
    }
    SetIfChanged(t->localScale(), scale, [t](const Vec3& v) { t->SetLocalScale(v); });
}

void Canvas::Awake() {
    auto& ui = gameObject()->runtime()->Get<UISystem>();
    // Registration order matters later: Rebuild lays the trees out in it. The search keeps a
    // canvas from being listed, and so laid out, twice.
    if (std::find(ui.canvases.begin(), ui.canvases.end(), this) == ui.canvases.end()) ui.canvases.push_back(this);
    Sync();
}

// ============================================================ rect transform

Canvas* RectTransform::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

namespace {
// A rect on a root canvas's own object is the whole canvas.
const Canvas* OwnRootCanvas(const RectTransform* r) {
    const Canvas* c = r->gameObject()->GetComponent<Canvas>();
    return c && c->isRootCanvas() ? c : nullptr;
}
}  // namespace

// Recursive through pr->size(), up to a canvas or a parent with neither component, which counts as
// zero-sized. A rect is preferred to a canvas on the same object. OnFrame works out the same sizes
// from its node list, so a change here must be made there too.
Vec2 RectTransform::ParentSize() const {
    const Transform* p = transform()->parent();
    if (!p) return {0, 0};
    if (RectTransform* pr = p->gameObject()->GetComponent<RectTransform>()) return pr->size();
    if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) return c->size();
    return {0, 0};
}

Vec2 RectTransform::ParentMin() const {
    const Transform* p = transform()->parent();
    if (!p) return {0, 0};
    // The corner with the smallest coordinates, measured from the parent's pivot: a 200 by 100
    // parent with pivot (0.5, 0.5) gives (-100, -50).
    if (RectTransform* pr = p->gameObject()->GetComponent<RectTransform>()) return -pr->pivot * pr->size();
    if (Canvas* c = p->gameObject()->GetComponent<Canvas>()) return -0.5f * c->size();
    return {0, 0};
}

Vec2 RectTransform::size() const {
    if (const Canvas* c = OwnRootCanvas(this)) return c->size();
    // The anchors claim a share of the parent and sizeDelta is added to it. Anchors 0 to 1 in a
    // 400-wide parent with sizeDelta -20 give 380; when both anchors coincide, sizeDelta is the
    // whole size.
    return (anchorMax - anchorMin) * ParentSize() + sizeDelta;
}

RectTransform::Rect RectTransform::rect() const {
    const Vec2 s = size();
    // Place puts a root canvas's origin at the middle of the screen, so its rect is centred
    // whatever pivot is set.
    const Vec2 p = OwnRootCanvas(this) ? Vec2(0.5f, 0.5f) : pivot;
    return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Vec2 RectTransform::AnchorReference(Vec2 ps, Vec2 pmin) const {
    const Vec2 lo = pmin + anchorMin * ps;
    const Vec2 hi = pmin + anchorMax * ps;
    // This is the point in the parent's local space from which anchoredPosition is measured. For a
    // parent from -200 to 200 with anchors 0.25 and 0.75, lo is -100 and hi is 100, so a pivot of
    // 0.5 gives 0.
    return lo + (hi - lo) * pivot;
}

void RectTransform::SyncSelf() const {
    if (OwnRootCanvas(this)) return;  // placed by the canvas
    SyncSelfWith(ParentSize(), ParentMin());
}

// Keeps two editable positions in agreement: anchoredPosition and the transform's local position.
// The values stored by the last sync show which one was changed since. The caller supplies the
// parent's size and corner, so OnFrame can pass the ones it has already computed.
void RectTransform::SyncSelfWith(Vec2 parentSize, Vec2 parentMin) const {
    Transform* t = transform();
    auto* self = const_cast<RectTransform*>(this);
    const Vec2 ref = AnchorReference(parentSize, parentMin);
    const Vec3 lp = t->localPosition();
    const Vec2 local(lp.x, lp.y);
    const Vec2 expected = ref + anchoredPosition;
    // Tested first, so when both positions were changed since the last sync, the layout wins and
    // the transform's move is overwritten.
    if (anchoredPosition != syncedAnchored_) {
        t->SetLocalPosition({expected.x, expected.y, lp.z});  // the layout was written
    } else if (local != syncedLocal_) {
        // The move is taken over into the layout: with the reference at 50, a transform moved to
        // 80 gives an anchored position of 30.
        self->anchoredPosition = local - ref;  // the transform was moved
    } else if (glm::length(local - expected) > 1e-4f) {
        // Neither side was edited, so the reference itself has shifted. The tolerance ignores
        // rounding from the subtraction above, which would otherwise cause needless transform
        // writes.
        t->SetLocalPosition({expected.x, expected.y, lp.z});  // parent size or anchors changed
    }
    // Both values are stored after any write, the position as read back from the transform.
    // Without this, the next sync would take this method's own write for an outside move.
    syncedAnchored_ = anchoredPosition;
    const Vec3 np = t->localPosition();
    syncedLocal_ = {np.x, np.y};
}

void RectTransform::Sync() const {
    // Top-down: the root canvas, then every rect from the outermost to this one.
    std::vector<const RectTransform*> chain;
    const Canvas* root = nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (RectTransform* r = t->gameObject()->GetComponent<RectTransform>()) chain.push_back(r);
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    }
    if (root) root->Sync();
    // The chain was gathered from this rect outwards, so it is walked in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SyncSelf();
}

void RectTransform::Awake() { Sync(); }

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    Sync();
    const Rect r = rect();
    const Mat4 m = transform()->localToWorldMatrix();
    // The order is bottom-left, top-left, top-right, bottom-right in the rect's y-up space. Under
    // an unrotated canvas the first corner therefore has the larger screen y.
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}, {r.x + r.w, r.y}};
    for (int i = 0; i < 4; ++i) {
        const Vec4 w = m * Vec4(local[i].x, local[i].y, 0, 1);
        out[i] = {w.x, w.y};
    }
}

RectTransform::Rect RectTransform::ScreenRect() const {
    Vec2 c[4];
    GetScreenCorners(c);
    // The y flip and any rotation change which corner is smallest, so all four are compared. The
    // result is an upright bounding box whose size is not negative, and for a rotated rect it is
    // larger than the rect itself.
    Vec2 lo = c[0], hi = c[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, c[i]);
        hi = glm::max(hi, c[i]);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Vec2 RectTransform::ScreenScale() const {
    Sync();
    const Mat4 m = transform()->localToWorldMatrix();
    // The length of each matrix column is the number of pixels per local unit along that axis.
    // Taking lengths drops the canvas's y flip and any rotation: a canvas factor of 2 gives (2,
    // 2).
    return {glm::length(Vec2(m[0][0], m[0][1])), glm::length(Vec2(m[1][0], m[1][1]))};
}

Vec2 RectTransform::ScreenCenter() const {
    // The middle of the bounding box is also the middle of the rect, wherever its pivot lies.
    const Rect r = ScreenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// ============================================================ graphics

RectTransform* Graphic::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return gameObject()->GetComponentInParent<Canvas>(); }

bool Graphic::IsShown() const { return isActiveAndEnabled() && UnderShownCanvas(gameObject()); }

bool Graphic::ContainsScreenPoint(Vec2 screenPx) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    rt->Sync();
    return HitUnsynced(screenPx);
}

// Expects the layout to be in step already. RaycastGraphics syncs everything once and then tests
// many graphics; ContainsScreenPoint syncs this one's chain first.
bool Graphic::HitUnsynced(Vec2 screenPx) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vec2 local;
    if (!ScreenToLocal(rt->transform(), screenPx, local)) return false;
    const RectTransform::Rect r = rt->rect();
    // Negative sizes still cover the span between their edges.
    const float x0 = std::min(r.x, r.x + r.w), x1 = std::max(r.x, r.x + r.w);
    const float y0 = std::min(r.y, r.y + r.h), y1 = std::max(r.y, r.y + r.h);
    // All four edges count as inside, so a point on a shared border hits both neighbours.
    return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

// ============================================================ controls

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

RectTransform* Selectable::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Button::OnPointerClick() { onClick.Invoke(); }

float Slider::Clamp(float v) const {
    // The limits may be given in either order, but std::clamp needs low before high. NaN is
    // replaced first because clamping would let it through.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

// Clamped on every read, so a later change to the limits takes effect at once, without an event.
float Slider::value() const { return Clamp(value_); }

void Slider::SetValue(float v) {
    const float before = value();
    value_ = Clamp(v);
    // Compared with the value readers saw before, after clamping: a slider at its maximum of 10
    // that is set to 15 stays silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // The signed range also serves reversed limits: with minValue 10 and maxValue 0, a value of 10
    // gives 0 and a value of 0 gives 1.
    return (value() - minValue) / (maxValue - minValue);
}

void Slider::SetNormalizedValue(float t) {
    t = std::clamp(std::isnan(t) ? 0.0f : t, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::SetFromScreen(Vec2 screenPx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    rt->Sync();
    Vec2 local;
    if (!ScreenToLocal(rt->transform(), screenPx, local)) return;
    const RectTransform::Rect r = rt->rect();
    if (r.w == 0) return;
    // The pointer's share of the width, from the left edge: local x 50 in a rect starting at -100
    // and 200 wide gives 0.75. Dragging past an end is clamped to that end.
    SetNormalizedValue((local.x - r.x) / r.w);
}

void Slider::OnPointerDown(Vec2 screenPx) { SetFromScreen(screenPx); }
void Slider::OnDrag(Vec2 screenPx) { SetFromScreen(screenPx); }

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    // The graphic's enabled state mirrors the toggle. It is set even when the value is unchanged,
    // which brings a graphic that was out of step back in line.
    if (Graphic* g = Live(graphic)) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick() { SetIsOn(!isOn_); }

std::string InputField::Filter(std::string t) const {
    // Types other than Standard keep digits and a leading minus; DecimalNumber also keeps the
    // first point. "1-2.5.0" becomes "12.50" as a decimal and "1250" otherwise. The minus is
    // judged against what has been kept so far, so "a-5" gives "-5".
    if (contentType != ContentType::Standard) {
        std::string out;
        bool dot = false;
        for (char ch : t) {
            const bool digit = ch >= '0' && ch <= '9';
            const bool minus = ch == '-' && out.empty();
            const bool point = contentType == ContentType::DecimalNumber && ch == '.' && !dot;
            if (point) dot = true;
            if (digit || minus || point) out.push_back(ch);
        }
        t = std::move(out);
    }
    // The limit counts bytes, not characters; zero or less means no limit.
    if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit) t.resize(static_cast<size_t>(characterLimit));
    return t;
}

void InputField::SetTextWithoutNotify(std::string t) {
    text_ = Filter(std::move(t));
    if (Text* tc = Live(textComponent)) tc->text = text_;
}

void InputField::SetText(std::string t) {
    // Filtered before the comparison, so input that differs just by rejected characters is no
    // change and fires no event.
    t = Filter(std::move(t));
    if (t == text_) return;
    SetTextWithoutNotify(std::move(t));
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    focused_ = true;
    // The keyboard goes to the selected control: a field focused from code (a
    // console opened by its button) takes the keys without a click on it.
    for (EventSystem* es : gameObject()->runtime()->Get<UISystem>().eventSystems)
        if (es->isActiveAndEnabled()) {
            // Select takes the selection from the previous control and sends it OnDeselect. On a
            // click, EventSystem::Update has already selected this field, so nothing happens here.
            if (es->selected() != this) es->Select(this);
            break;
        }
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field again returns early and
    // onEndEdit is not repeated.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

// Returns 0 for keys that stand for no character. EventSystem::Update uses the same test to decide
// which keys the typed text already covers, so a key added here is also skipped there during text
// input.
char InputField::KeyCharacter(const std::string& key) {
    if (key.size() == 1 && ((key[0] >= '0' && key[0] <= '9') || (key[0] >= 'A' && key[0] <= 'Z'))) return key[0];
    if (key == "SPACE") return ' ';
    if (key == "MINUS") return '-';
    if (key == "PERIOD") return '.';
    return 0;
}

void InputField::ProcessKey(const std::string& key) {
    if (!focused_) return;
    // Escape ends the edit just as Return does: the text stays as typed and onEndEdit fires.
    if (key == "RETURN" || key == "KP_ENTER" || key == "ESCAPE") {
        DeactivateInputField();
        return;
    }
    if (key == "BACKSPACE") {
        // A whole character goes, also one of several UTF-8 bytes.
        size_t end = text_.size();
        while (end > 0 && (static_cast<unsigned char>(text_[end - 1]) & 0xC0) == 0x80) --end;
        // The loop has passed the continuation bytes and this removes the lead byte. For "aé",
        // bytes 61 C3 A9, end goes from 3 to 2 to 1, leaving "a".
        if (end > 0) --end;
        if (end < text_.size()) SetText(text_.substr(0, end));
        return;
    }
    if (const char ch = KeyCharacter(key)) SetText(text_ + ch);
}

namespace {
// Bytes of the well-formed UTF-8 character starting at s[i]; 0 when it is broken.
size_t Utf8CharLength(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length. A continuation byte in this position matches
    // none of the patterns and yields 0, as does a sequence cut off by the end of the string.
    const size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}
}  // namespace

void InputField::ProcessText(const std::string& typed) {
    if (!focused_ || typed.empty()) return;
    // Characters collect in a copy and are set once at the end, so a batch of typed text fires at
    // most one change event.
    std::string t = text_;
    for (size_t i = 0; i < typed.size();) {
        const size_t n = Utf8CharLength(typed, i);
        if (n == 0) {  // a stray byte: skipped
            ++i;
            continue;
        }
        const std::string ch = typed.substr(i, n);
        i += n;
        if (n == 1 && (static_cast<unsigned char>(ch[0]) < 0x20 || ch[0] == 0x7F)) continue;  // the keys edit
        std::string next = t + ch;
        // A character is accepted when the filter would leave the longer text untouched. With a
        // limit of 4 and "abc" present, a two-byte "é" would be cut in half, so it is dropped,
        // while a following "d" still fits.
        if (Filter(next) == next) t = std::move(next);  // kept whole, or not at all
    }
    SetText(std::move(t));
}

void InputField::OnPointerClick() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

// ============================================================ event system

EventSystem* EventSystem::current() {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    for (EventSystem* es : rt->Get<UISystem>().eventSystems)
        if (es->isActiveAndEnabled()) return es;
    return nullptr;
}

void EventSystem::Awake() {
    auto& ui = gameObject()->runtime()->Get<UISystem>();
    if (std::find(ui.eventSystems.begin(), ui.eventSystems.end(), this) == ui.eventSystems.end())
        ui.eventSystems.push_back(this);
}

Selectable* EventSystem::HandlerAt(Vec2 p) const {
    // Hits come topmost first. A graphic with no active control on it or above it blocks whatever
    // lies beneath, giving nullptr; clearing its raycastTarget lets the pointer through. A control
    // that is enabled but not interactable is still returned, and so blocks too.
    const std::vector<Graphic*> hits = UI::RaycastGraphics(p);
    if (hits.empty()) return nullptr;
    // The topmost graphic decides: its own control or its nearest ancestor's.
    for (const Transform* t = hits.front()->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

void EventSystem::Select(Selectable* s) {
    if (s == selected_) return;
    Selectable* old = selected_;
    // Switched before the callback: OnDeselect can end an edit and run listeners, and a selection
    // they make must not be overwritten afterwards.
    selected_ = s;
    if (old) old->OnDeselect();
}

void EventSystem::Release() {
    // Both halves of the press are cleared together: the control's own flag and this pointer to
    // it.
    if (pressed_) pressed_->pressed_ = false;
    pressed_ = nullptr;
}

void EventSystem::Update() {
    // With several event systems, just the first active one in registration order handles the
    // frame, so input is not delivered twice.
    if (current() != this) return;
    UI::SyncLayout();  // the other Update hooks see agreeing rects and transforms
    InputState& in = gameObject()->runtime()->input();
    const Vec2 p = in.pointer;
    if (in.downThisFrame) {
        Release();
        Selectable* target = HandlerAt(p);
        // Focus is lost on the press, not on the release. Pressing the selected control again
        // keeps it, so a focused field goes on editing.
        if (selected_ && selected_ != target) {
            Selectable* old = selected_;
            selected_ = nullptr;
            old->OnDeselect();
        }
        if (target && target->IsInteractable()) {
            pressed_ = target;
            target->pressed_ = true;
            target->OnPointerDown(p);
        }
    } else if (in.held && pressed_) {
        // A drag goes to the control that was pressed, even when the pointer has left it. The
        // frame of the press itself sends no drag.
        if (pressed_->IsInteractable())
            pressed_->OnDrag(p);
    }
    // Not an else branch: a press and release within one frame must still produce a click.
    if (in.upThisFrame && pressed_) {
        Selectable* s = pressed_;
        // The press is dropped before the callbacks run, so they find no control held; s keeps the
        // target for them.
        Release();
        s->OnPointerUp(p);
        // A click needs the release to be over the pressed control. The target is looked up again
        // after OnPointerUp, which may have destroyed, disabled or covered it.
        if (!s->IsDestroyed() && s->IsInteractable() && HandlerAt(p) == s) {
            selected_ = s;
            s->OnPointerClick();
        }
    }
    // A focused input field gets the frame's typed text, then its keys in a
    // fixed (sorted) order. While the front end types text, the keys that
    // stand for characters are already in it.
    if (auto* field = dynamic_cast<InputField*>(selected_); field && field->isFocused()) {
        field->ProcessText(in.typedText);
        std::vector<std::string> keys(in.keysDown.begin(), in.keysDown.end());
        std::sort(keys.begin(), keys.end());
        for (const std::string& k : keys) {
            // A listener may select something else or destroy the field, so this is checked before
            // each key. After Return the field stays selected but unfocused, and ProcessKey
            // ignores the remaining keys.
            if (selected_ != field || field->IsDestroyed()) break;
            // With text input on, typing "a" arrives both as text and as key A; without this skip
            // the field would receive "aA".
            if (in.textInput && InputField::KeyCharacter(k)) continue;
            field->ProcessKey(k);
        }
    }
}

void EventSystem::OnDisable() {
    // Lets go of both the pressed and the selected control, so neither stays pressed or focused
    // while this system handles no input.
    Release();
    if (selected_) {
        Selectable* old = selected_;
        selected_ = nullptr;
        old->OnDeselect();
    }
}

// ============================================================ queries

std::vector<Canvas*> UI::Canvases() {
    std::vector<Canvas*> out;
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return out;
    for (Canvas* c : rt->Get<UISystem>().canvases)
        if (!c->IsDestroyed() && c->isRootCanvas()) out.push_back(c);
    // Ascending order means back to front: a higher sortingOrder is drawn later, on top. Equal
    // orders fall back to the object id, which makes the result repeatable.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->gameObject()->id() < b->gameObject()->id();
    });
    return out;
}

namespace {
// An object's graphics come before its children's, and siblings follow in order, so children and
// later siblings are drawn on top. An inactive object cuts off its whole subtree; a disabled
// graphic drops just itself.
void CollectGraphics(const Object* o, std::vector<Graphic*>& out) {
    if (!o->activeInHierarchy()) return;
    for (Canvas* c : o->GetComponents<Canvas>())
        if (!c->enabled()) return;  // a disabled canvas hides its whole tree
    for (Graphic* g : o->GetComponents<Graphic>())
        if (g->enabled()) out.push_back(g);
    for (const Transform* ch : o->transform()->children()) CollectGraphics(ch->gameObject(), out);
}
}  // namespace

std::vector<Graphic*> UI::DrawList() {
    std::vector<Graphic*> out;
    for (Canvas* c : Canvases()) CollectGraphics(c->gameObject(), out);
    return out;
}

std::vector<Graphic*> UI::RaycastGraphics(Vec2 screenPx) {
    std::vector<Graphic*> out;
    SyncLayout();  // once for all the graphics tested below
    const std::vector<Graphic*> all = DrawList();
    // The draw list runs back to front, so walking it in reverse puts the topmost hit first, as
    // HandlerAt expects.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if ((*it)->raycastTarget && (*it)->HitUnsynced(screenPx)) out.push_back(*it);
    return out;
}

std::vector<Object*> UI::RaycastAll(Vec2 screenPx) {
    std::vector<Object*> out;
    // An object with two graphics under the point is listed twice.
    for (Graphic* g : RaycastGraphics(screenPx)) out.push_back(g->gameObject());
    return out;
}

bool UI::ScreenPointToLocalPointInRectangle(RectTransform* rect, Vec2 screenPx, Vec2& localOut) {
    localOut = {0, 0};
    if (!rect || rect->IsDestroyed()) return false;
    rect->Sync();
    return ScreenToLocal(rect->transform(), screenPx, localOut);
}

Vec2 UI::ScreenToCanvasPoint(const Canvas* canvas, Vec2 screenPx) {
    if (!canvas) return {0, 0};
    const Canvas* root = canvas->rootCanvas();
    root->Sync();
    Vec2 out;
    // The result is in the given canvas's own units, y up. On a root canvas with factor 1 and a
    // 1080 by 1920 screen, pixel (540, 860) gives (0, 100). A flattened canvas gives (0, 0).
    ScreenToLocal(canvas->transform(), screenPx, out);
    return out;
}

Object* UI::FindShown(const std::string& name) {
    Runtime* rt = Runtime::CurrentOrNull();
    if (!rt) return nullptr;
    for (Object* o : rt->objects())
        if (!o->IsDestroyed() && o->activeInHierarchy() && o->name() == name && UnderShownCanvas(o)) return o;
    return nullptr;
}

void UI::SyncLayout() {
    Runtime* rt = Runtime::CurrentOrNull();
    // Runs the frame's layout pass at once. Repeated calls reuse the node list while the hierarchy
    // and the canvas list are unchanged.
    if (rt) rt->Get<UISystem>().OnFrame();
}

// ============================================================ the UI subsystem

void UISystem::AddTree(const Object* o, int parent, const Canvas* root) {
    Node n{};
    n.parent = parent;
    // Passed for the top object of a tree and null in the recursion. It is checked before the
    // rect, so a rect on the root canvas's own object is not laid out separately.
    if (root) {
        n.kind = Node::kRoot;
        n.placed = root;
        n.canvas = o->GetComponent<Canvas>();
    } else if (RectTransform* r = o->GetComponent<RectTransform>()) {
        n.kind = Node::kRect;
        n.rect = r;
    } else if (const Canvas* c = o->GetComponent<Canvas>()) {
        n.kind = Node::kNestedCanvas;  // a nested canvas without a rect
        n.canvas = c;
    } else {
        n.kind = Node::kPlain;
    }
    // Children refer to their parent by index, because nodes_ may reallocate while they are being
    // added.
    const int self = static_cast<int>(nodes_.size());
    nodes_.push_back(n);
    for (const Transform* ch : o->transform()->children()) AddTree(ch->gameObject(), self, nullptr);
}

void UISystem::Rebuild(const Runtime& rt) {
    // Root canvases in registration order, each tree depth-first, parents first.
    nodes_.clear();
    for (Canvas* c : canvases) {
        // Nested canvases are registered too, but they are reached through their root's tree;
        // starting from them as well would lay them out twice.
        if (c->IsDestroyed() || !c->isRootCanvas()) continue;
        AddTree(c->gameObject(), -1, c);
    }
    // The list and version are remembered so that OnFrame can tell when the nodes are out of date.
    builtCanvases_ = canvases;
    builtVersion_ = rt.hierarchyVersion();
    built_ = true;
}

void UISystem::OnFrame() {
    // After the tweens: anchored positions and transforms agree again for
    // LateUpdate hooks and for the front end's drawing. Parents before
    // children, each parent's rect worked out once and handed down. Nothing
    // below runs game code, so the walk cannot change under it.
    if (canvases.empty()) {
        nodes_.clear();
        builtCanvases_.clear();
        built_ = false;
        return;
    }
    const Runtime& rt = *canvases.front()->gameObject()->runtime();
    if (!built_ || builtVersion_ != rt.hierarchyVersion() || builtCanvases_ != canvases) Rebuild(rt);
    for (Node& n : nodes_) {
        // A parent precedes its children in nodes_, so its size and corner already belong to this
        // pass.
        const Node* p = n.parent >= 0 ? &nodes_[static_cast<size_t>(n.parent)] : nullptr;
        switch (n.kind) {
            case Node::kRoot:
                n.placed->Place();  // each root canvas placed before its tree
                n.size = n.canvas->size();
                n.min = -0.5f * n.size;
                break;
            case Node::kRect: {
                const RectTransform* r = n.rect;
                // p is not null here: a node without a parent is created as a root, so a rect node
                // has one.
                r->SyncSelfWith(p->size, p->min);
                // The same formulas as size() and ParentMin(), but using the stored parent size
                // instead of climbing the hierarchy for each rect. The two must stay in agreement.
                n.size = (r->anchorMax - r->anchorMin) * p->size + r->sizeDelta;
                n.min = -r->pivot * n.size;
                break;
            }
            case Node::kNestedCanvas:
                n.size = n.canvas->size();
                n.min = -0.5f * n.size;
                break;
            case Node::kPlain:
                // A plain object passes zero size to its children, as ParentSize does, so their
                // anchors all meet at its origin.
                n.size = {0, 0};
                n.min = {0, 0};
                break;
        }
    }
}

void UISystem::OnComponentDestroyed(Component* comp) {
    if (auto* c = dynamic_cast<Canvas*>(comp)) canvases.erase(std::remove(canvases.begin(), canvases.end(), c), canvases.end());
    if (auto* es = dynamic_cast<EventSystem*>(comp))
        eventSystems.erase(std::remove(eventSystems.begin(), eventSystems.end(), es), eventSystems.end());
    if (auto* s = dynamic_cast<Selectable*>(comp)) {
        for (EventSystem* es : eventSystems) {
            // No event system may keep a pointer to a control that is going away, as the next
            // Update would use it.
            if (es->pressed_ == s) es->Release();
            // Cleared directly rather than through Select, so the dying control gets no OnDeselect
            // and a focused field fires no onEndEdit from here.
            if (es->selected_ == s) es->selected_ = nullptr;
        }
    }
}

}  // namespace engine
