// The runtime's clocks. Game time advances by the scaled frame time step;
// unscaled time is the application clock. Inside a physics step Delta()
// reads the physics time step.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    float frameDelta = 0;          // scaled frame time step of the current frame
    float unscaledFrameDelta = 0;  // the frame's real step
    float smoothDelta = 0;         // running average of frameDelta
    float fixedDelta = 0.02f;      // physics time step
    float timeScale = 1;
    float maxFrameDelta = 1.0f / 3.0f;  // longer frames are cut to this
    int maxPhysicsStepsPerFrame = 10;
    double gameTime = 0;       // scaled time since start, at the current frame
    double unscaledTime = 0;   // application clock
    double physicsTime = 0;    // game time of the current or last physics step
    double sceneLoadTime = 0;  // game time at which the current scene was loaded
    uint64_t frameCount = 0;   // frames begun so far; the current frame's number
    bool inPhysicsStep = false;

    // The step a component should use right now: the physics step inside a
    // physics step, else the frame step.
    float Delta() const { return inPhysicsStep ? fixedDelta : frameDelta; }
    // Game time since the current scene was loaded (since the start while
    // none was); a load at the end of a frame counts from that frame's time.
    double SinceSceneLoad() const { return gameTime - sceneLoadTime; }
};

}  // namespace engine
