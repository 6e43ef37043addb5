// HudPlacer: puts the HUD's groups into the boxes of the layout rule
// (ui/HudLayout.h) whenever the screen's size changes, and on the first frame.
//
// A group is a rect of its slot's design size (GroupSize) with its pivot at its
// centre; its children are laid out inside it in HUD units. The placer anchors the
// group at its canvas's bottom-left, moves its centre to the centre of the slot's
// box and scales it so that one HUD unit is the layout's p pixels. The children's
// own motion (a pulse, a dip, a shake, the goal bar's entrance) stays theirs: it is
// relative to the group. Every root canvas is set to match the window's short side
// (width in portrait, height in landscape), so the screens over the HUD (panels,
// pop-ups, end screens), designed for 1080 units across, fit any shape.
//
// Groups are made by the scene parts (UiScene for the playing screen's, GoalsScene
// for the tutorial caption, LevelsScene for the debug corner) and registered with
// Place(); HudGroup() finds the playing screen's group of a slot, for the parts that
// put their buttons into it (the merge row, the booster row, the gear).
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/loop/ref.h"
#include "ui/HudLayout.h"

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace ui {

/// Object name of the playing screen's group of `slot` ("HudTopButtons", …).
std::string HudGroupName(HudSlot slot);
/// The playing screen's group of `slot` in the current scene, or nullptr.
engine::Object* HudGroup(HudSlot slot);
/// A group for `slot` under `parent`: a rect of the slot's design size, registered
/// with the scene's placer (when there is one).
engine::Object* MakeHudGroup(const std::string& name, engine::Object* parent, HudSlot slot);

class HudPlacer : public engine::Component {
public:
    /// After the event system's layout sync, before the input and the camera read the screen.
    static constexpr int kExecutionOrder = -950;
    static inline HudPlacer* Instance = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Start() override { Apply(true); }
    void Update() override { Apply(false); }

    /// Registers `group` for `slot` (placed at the next Apply).
    void Place(engine::Object* group, HudSlot slot);
    /// Places every group; only when the screen or the groups changed unless `force`.
    void Apply(bool force);

private:
    struct Entry {
        engine::Ref<engine::Object> group;
        HudSlot slot;
    };
    std::vector<Entry> entries_;
    engine::Vec2 lastScreen_{0, 0};
    size_t placed_ = 0;
};

}  // namespace ui
