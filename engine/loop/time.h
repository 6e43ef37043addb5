// Time: frame clock of the runtime. All values in seconds.
//
// Scaled time (deltaTime, time) follows timeScale; unscaled time does not.
// Fixed steps are 0.02 s of scaled time. Set by the Runtime once per frame.
#pragma once

namespace engine {

struct TimeState {
    float deltaTime = 0;          // scaled duration of this frame
    float unscaledDeltaTime = 0;  // real duration of this frame
    double time = 0;              // scaled time since start
    double unscaledTime = 0;      // real time since start
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    int targetFrameRate = -1;     // -1: as fast as the front end likes
    long frameCount = 0;
    bool inFixedStep = false;
};

/// Static access to the current runtime's clock.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void SetTimeScale(float s);
    static long frameCount();
};

/// Application-level settings that the game asks for.
struct Application {
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    /// Persistent data folder ($XDG_DATA_HOME/coinstack or --data-dir).
    static const char* persistentDataPath();
    /// Asks the front end to end the application after this frame.
    static void Quit();
};

}  // namespace engine
