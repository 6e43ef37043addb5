// MyUiManager: the tester settings panel of the playing screen and its refill toggle.
//
// `StateToggle` chooses how a refill meets a path being drawn (read directly by
// the refill and by the release of a short path): on, the refill waits while the
// player draws; off, the refill clears the path and goes ahead. Its state is kept
// under the preference "Toggle" (1 on, 0 off; default off).
#pragma once

#include "engine/scene/component.h"

namespace engine {
class Object;
class Toggle;
}  // namespace engine

class MyUiManager : public engine::Component {
public:
    /// Preference key of the refill toggle.
    static constexpr const char* kTogglePref = "Toggle";

    static inline MyUiManager* Instance = nullptr;
    engine::Object* _mySettingsPanel = nullptr;
    /// The refill-mode switch.
    engine::Toggle* StateToggle = nullptr;

    void Awake() override;
    /// Sets the toggle from the preference.
    void Start() override;
    void OnDestroy() override;

    /// Shows or hides the panel; board input is not touched.
    void MySettingsPanelSetActive(bool state);
    /// The tester's settings button: opens the panel and blocks board input (not during
    /// the tutorial).
    void MySettingButtonOnClick();
    /// The panel's cross: closes it and opens board input.
    void MySettingsButtonCrossOnClick();
    /// Bound to the toggle's value change: stores 1 or 0 under "Toggle".
    void OnChangeToggle(engine::Toggle* toggle);
};
