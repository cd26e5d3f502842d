// Camera: a perspective view from its object along its forward axis. The
// main camera is the first enabled camera on an active object tagged
// "MainCamera". Screen points are pixels from the bottom-left corner of a
// screen of the given size; the field of view is vertical, in degrees.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

// A ray from a camera into the scene; direction has length 1.
struct ViewRay {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component {
public:
    float fieldOfView = 60;  // clamped to [1, 179] where it is used
    float nearClip = 0.3f;
    float farClip = 1000;
    float depth = 0;  // draw order: higher draws later

    // The main camera of the runtime's scene, or null.
    static Camera* Main(const Runtime& runtime);

    // The ray from the near plane through a screen point.
    ViewRay RayThroughScreen(Vec2 screenPoint, Vec2 screenSize) const;
    // Screen position of a world point in pixels; z is the distance in front
    // of the camera along its forward axis (negative behind it).
    Vec3 ScreenPointOf(Vec3 worldPoint, Vec2 screenSize) const;

    static void Describe(ClassBuilder<Camera>& c);

private:
    float TanHalfFov() const;
};

}  // namespace engine
