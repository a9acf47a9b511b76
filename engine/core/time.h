#pragma once

namespace engine {

// Frame time. Scaled values follow timeScale; real values are wall-clock frame times.
struct Time {
    float deltaTime = 0.f;
    float unscaledDeltaTime = 0.f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // real seconds since start
    float timeScale = 1.f;
    long frameCount = 0;
    float maximumDeltaTime = 1.f / 3.f;
    double realtimeSinceStartup() const { return unscaledTime; }
};

}  // namespace engine
