#pragma once

namespace engine {

// Frame time for the current frame. One global scale: 0 freezes game time (frame time 0, delayed calls
// and game-time tweens pause); unscaled time always runs.
struct Time {
    float timeScale = 1;
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeSinceLevelLoad = 0; // scaled seconds since the current scene was loaded
    double unscaledTime = 0;      // real seconds since the world was made
    long frameCount = 0;
};

}  // namespace engine
