/*
 * Stateless static accessors: each call here looks up the current runtime, then reads or changes
 * its clock state or passes it the quit request.
 */
#include "engine/loop/time.h"

#include "engine/loop/runtime.h"

namespace engine {

float Time::deltaTime() { return Runtime::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Runtime::Current().time().unscaledDeltaTime; }
// Narrowed from the double that holds the clock: from 131072 s on, neighbouring floats are 1/64 s
// apart, so take differences from deltaTime.
float Time::time() { return static_cast<float>(Runtime::Current().time().time); }
float Time::unscaledTime() { return static_cast<float>(Runtime::Current().time().unscaledTime); }
float Time::fixedDeltaTime() { return Runtime::Current().time().fixedDeltaTime; }
float Time::timeScale() { return Runtime::Current().time().timeScale; }
// Negative scales become 0, so -0.5 stores 0 while 2 stays 2; there is no upper limit.
void Time::SetTimeScale(float s) { Runtime::Current().time().timeScale = s < 0 ? 0 : s; }
long Time::frameCount() { return Runtime::Current().time().frameCount; }

int Application::targetFrameRate() { return Runtime::Current().time().targetFrameRate; }
// Stored unchanged, so passing -1 restores the default.
void Application::SetTargetFrameRate(int fps) { Runtime::Current().time().targetFrameRate = fps; }
void Application::Quit() { Runtime::Current().RequestQuit(); }
// Application::persistentDataPath is the data folder's, in engine/storage/storage.cpp.

}  // namespace engine
