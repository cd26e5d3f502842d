// Camera: a perspective view from its object along its forward axis. The
// main camera is the first enabled camera on an active object tagged
// "MainCamera". Screen points are pixels from the bottom-left corner of a
// screen of the given size; the field of view is vertical, in degrees.
//
// Every enabled camera on an active object draws, in ascending depth (equal
// depths in scene order), each one over what the earlier ones drew: it first
// clears what its clear mode says, then draws the objects whose layer is in
// its culling mask. A first-person weapon camera is one with a higher depth
// than the world's, clearing depth only and seeing only the weapon's layer.
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/math/types.h"

namespace engine {

// What a camera clears before it draws: the sky colour and depth, its
// background colour and depth, depth only (it draws over the cameras before
// it), or nothing.
enum class CameraClear { Sky, SolidColor, DepthOnly, Nothing };
template <>
struct EnumNames<CameraClear> {
    static constexpr std::array<std::pair<CameraClear, const char*>, 4> values{
        {{CameraClear::Sky, "Sky"},
         {CameraClear::SolidColor, "SolidColor"},
         {CameraClear::DepthOnly, "DepthOnly"},
         {CameraClear::Nothing, "Nothing"}}};
};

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
    CameraClear clearMode = CameraClear::Sky;
    Color backgroundColor = Color::Black();  // cleared to with SolidColor
    LayerMask cullingMask;                   // the layers it draws; every layer by default

    // The main camera of the runtime's scene, or null.
    static Camera* Main(const Runtime& runtime);
    // The cameras that draw, in the order they draw (replaces `out`'s contents).
    static void InDrawOrder(const Runtime& runtime, std::vector<const Camera*>& out);
    // Whether the camera draws objects of that layer.
    bool Sees(int layer) const { return cullingMask.Contains(layer); }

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
