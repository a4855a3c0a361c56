/*
 * Reads the time values of the current engine's TimeState; SetTimeScale is the one write. Nothing
 * is cached here, so each call needs a current engine.
 */
#include "platform/time/Time.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace rf {

float Time::deltaTime() {
    const TimeState& t = Engine::Current().time();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
// A float gets coarse in long runs: past 65536 seconds its steps are about 0.008 s, so use
// timeAsDouble for small differences.
float Time::time() { return static_cast<float>(Engine::Current().time().time); }
double Time::timeAsDouble() { return Engine::Current().time().time; }
float Time::unscaledTime() { return static_cast<float>(Engine::Current().time().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeAsDouble()); }
double Time::realtimeAsDouble() {
    Engine& e = Engine::Current();
    return std::max(e.time().realtime, 0.0);
}
float Time::fixedDeltaTime() { return Engine::Current().time().fixedDeltaTime; }
float Time::fixedTime() { return static_cast<float>(Engine::Current().time().fixedTime); }
float Time::timeScale() { return Engine::Current().time().timeScale; }
// A negative scale becomes 0, and so does NaN, because std::max keeps its first argument when the
// comparison fails.
void Time::SetTimeScale(float scale) { Engine::Current().time().timeScale = std::max(0.f, scale); }
int Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace rf
