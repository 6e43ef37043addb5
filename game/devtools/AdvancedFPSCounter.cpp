/*
 * Sums unscaled time and frames until an interval has passed, then publishes their quotient and
 * restarts both sums; 15 frames in 0.5 s give 30.
 */
#include "devtools/AdvancedFPSCounter.h"

#include <cmath>

#include "engine/loop/time.h"
#include "engine/ui/ui.h"

void AdvancedFPSCounter::OnEnable() {
    _elapsed = 0;
    _frames = 0;
}

void AdvancedFPSCounter::Update() {
    _elapsed += engine::Time::unscaledDeltaTime();
    ++_frames;
    const float interval = UpdateInterval > 0 ? UpdateInterval : 0.5f;
    // The tolerance closes an interval whose float sum lands just short.
    if (_elapsed + 1e-5f < interval) return;
    CurrentFps = static_cast<float>(_frames) / _elapsed;
    _elapsed = 0;
    _frames = 0;
    if (CounterText) CounterText->text = Format(CurrentFps);
}

std::string AdvancedFPSCounter::Format(float fps) {
    return "FPS " + std::to_string(static_cast<int>(std::lround(fps)));
}
