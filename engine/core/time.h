#pragma once
#include <cstdint>

namespace bassline {

// Frame time of the running engine. Game time is scaled by timeScale; unscaled time is not.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();  // the exact clock routines and waits compare against
    static float unscaledTime();
    static float timeScale();
    static void SetTimeScale(float scale);
    static int frameCount();
};

struct TimeState {
    double time = 0;
    double unscaledTime = 0;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
};

}  // namespace bassline
