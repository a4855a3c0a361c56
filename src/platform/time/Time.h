#pragma once

namespace rf {

// Time values of the current engine. Game time (`time`, `deltaTime`) is scaled by
// `timeScale` and stands still at 0; unscaled and real time go on.
class Time {
public:
    static float deltaTime();  // inside FixedUpdate: the fixed step
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static double realtimeAsDouble();
    static float fixedDeltaTime();
    static float fixedTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

}  // namespace rf
