/*
 * Turns a sound's place into left and right gains, then blends them with plain stereo into one
 * matrix.
 */
#include "engine/audio/stereo_routing.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 SpatialGains(const Listener& listener, Vec3 point, float minDistance, float maxDistance) {
    const Vec3 offset = point - listener.position;
    const float distance = glm::length(offset);
    const float nearest = std::max(minDistance, 1e-3f);
    // The upper bound is raised to `nearest` because clamp needs its bounds in order. With
    // distances 1 and 10, a point at 4 gets 0.25 and one at 50 gets 0.1.
    const float held = std::clamp(distance, nearest, std::max(maxDistance, nearest));
    const float fallOff = std::isfinite(held) ? nearest / held : 0.0f;
    // The side in the listener's own frame: +1 straight right, -1 straight left.
    const float side =
        distance > 1e-4f ? std::clamp((glm::conjugate(listener.rotation) * offset).x / distance, -1.0f, 1.0f)
                         : 0.0f;
    if (!std::isfinite(side)) return Vec2(0);
    return {fallOff * std::min(1.0f, 1.0f - side), fallOff * std::min(1.0f, 1.0f + side)};
}

StereoRouting RoutingFor(float volume, float spatialBlend, Vec2 sides) {
    const float b = std::clamp(spatialBlend, 0.0f, 1.0f), flat = 1.0f - b;
    // Halving averages the two inputs into the mono mix: full blend with sides (1, 1) makes all
    // four gains 0.5.
    const float left = b * sides.x * 0.5f, right = b * sides.y * 0.5f;
    return StereoRouting{flat + left, left, right, flat + right}.Scaled(volume);
}

}  // namespace engine
