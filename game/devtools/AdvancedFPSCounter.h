// AdvancedFPSCounter: the development build's small frame-rate counter. It
// counts the frames of each refresh interval of real (unscaled) time and shows
// their rate, so a paused or slowed game still shows how fast it draws.
#pragma once

#include <string>

#include "engine/scene/component.h"

namespace engine {
class Text;
}

class AdvancedFPSCounter : public engine::Component {
public:
    /// The text that shows the rate ("FPS 30").
    engine::Text* CounterText = nullptr;
    /// Seconds of real time between refreshes.
    float UpdateInterval = 0.5f;
    /// Frames per second over the last complete interval (0 before the first).
    float CurrentFps = 0;

    /// Starts a fresh interval (the counter was hidden meanwhile).
    void OnEnable() override;
    void Update() override;

    /// The text shown for a rate.
    static std::string Format(float fps);

private:
    float _elapsed = 0;
    int _frames = 0;
};
