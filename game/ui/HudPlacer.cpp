// HudPlacer (see HudPlacer.h).
#include "ui/HudPlacer.h"

#include "engine/loop/runtime.h"
#include "engine/scene/object.h"
#include "engine/ui/ui.h"

namespace ui {

namespace {
// Indexed by the integer value of HudSlot, so the names must stay in the enumerator order. A slot
// without a name here would hold a null pointer, which HudGroupName cannot turn into a string.
const char* const kGroupNames[kHudSlotCount] = {"HudTopButtons", "HudMoneyGear", "HudHeader", "HudGoal",
                                                 "HudCaption",    "HudMerge",     "HudBoosters", "HudDebug"};
}  // namespace

std::string HudGroupName(HudSlot slot) { return kGroupNames[static_cast<int>(slot)]; }

engine::Object* HudGroup(HudSlot slot) {
    engine::Runtime* rt = engine::Runtime::CurrentOrNull();
    engine::Object* canvas = GamePlayCanvas();
    if (!rt || !canvas) return nullptr;
    // Only the direct children of the canvas are compared, and the first one with the slot's name
    // wins. A group made under another parent or with another name is not found this way.
    for (engine::Transform* t : canvas->transform()->children())
        if (t->gameObject()->name() == HudGroupName(slot)) return t->gameObject();
    return nullptr;
}

engine::Object* MakeHudGroup(const std::string& name, engine::Object* parent, HudSlot slot) {
    engine::Object* o = engine::Object::Create(name);
    if (parent) {
        o->transform()->SetParent(parent->transform(), false);
        o->layer = parent->layer;
    }
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = GroupSize(slot);
    HudPlacer* placer = HudPlacer::Instance;
    // Instance is set in the placer's Awake, so a group made before that needs the search through
    // the runtime. With no placer at all the group is still returned, just not registered.
    if (!placer)
        if (engine::Runtime* run = engine::Runtime::CurrentOrNull()) placer = run->FindObjectOfType<HudPlacer>();
    if (placer) placer->Place(o, slot);
    return o;
}

void HudPlacer::Awake() { Instance = this; }

void HudPlacer::OnDestroy() {
    // A newer placer may already have taken Instance in its own Awake; the old one must not clear
    // it.
    if (Instance == this) Instance = nullptr;
}

void HudPlacer::Place(engine::Object* group, HudSlot slot) { entries_.push_back({group, slot}); }

void HudPlacer::Apply(bool force) {
    const engine::Vec2 screen = gameObject()->runtime()->input().screen;
    // Entries are only ever appended, so comparing the count is enough to notice a new group.
    if (!force && screen == lastScreen_ && placed_ == entries_.size()) return;
    lastScreen_ = screen;
    placed_ = entries_.size();
    const HudBoxes layout = HudLayoutFor(screen, gameObject()->runtime()->options().development);
    // The screens over the HUD (panels, pop-ups, end screens) are designed for a
    // 1080-unit short side: their canvases match the window's short side.
    for (engine::Canvas* c : engine::UI::Canvases()) c->matchWidthOrHeight = layout.landscape ? 1.0f : 0.0f;
    for (const Entry& e : entries_) {
        engine::Object* o = e.group.get();
        // Groups destroyed since they were registered stay in the list and are passed over here.
        if (!o) continue;
        auto* rect = o->GetComponent<engine::RectTransform>();
        engine::Canvas* canvas = rect ? rect->canvas() : nullptr;
        if (!canvas) continue;
        const float s = canvas->rootCanvas()->scaleFactor();
        // Written as a negation so that NaN is rejected along with zero and negatives; s is a
        // divisor below.
        if (!(s > 0)) continue;
        const HudBox& b = layout[e.slot];
        // The canvas multiplies by s again, so dividing by it here leaves the layout's pixels:
        // unit 1.5 and s 0.5 give k = 3, and 3 * 0.5 = 1.5 pixels per HUD unit.
        const float k = layout.unit / s;
        rect->anchorMin = rect->anchorMax = {0, 0};
        rect->pivot = {0.5f, 0.5f};
        // Boxes count y downwards from the top, anchored positions upwards from the bottom. On a
        // screen 2000 high with s = 2, a box at y 100 and height 200 has its centre 200 below the
        // top, which gives (2000 - 200) / 2 = 900.
        rect->anchoredPosition = {(b.x + 0.5f * b.w) / s, (screen.y - (b.y + 0.5f * b.h)) / s};
        o->transform()->SetLocalScale({k, k, 1});
        rect->Sync();
    }
}

}  // namespace ui
