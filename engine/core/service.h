// Service: a platform service owned by the runtime (physics world, input,
// UI dispatch, animation, audio, ...). The runtime calls the hooks below at
// their points of the frame, in the order the services were added.
#pragma once

namespace engine {

class Runtime;

class Service {
public:
    virtual ~Service() = default;
    // Frame phase 2, after the components' physics steps of one step.
    virtual void Simulate(float /*fixedDelta*/) {}
    // Frame phase 3: latch this frame's input, dispatch UI pointer events.
    virtual void LatchInput() {}
    // After the routines, before the late per-frame calls (animation, audio clocks).
    virtual void Advance(float /*frameDelta*/) {}
    // After destructions and scene loads, at the very end of the frame.
    virtual void EndFrame() {}
    // Before the objects of a scene are torn down for a load.
    virtual void SceneUnloading() {}
};

}  // namespace engine
