// How a sounding clip reaches the two output channels: a gain matrix from
// the clip's channels (a mono clip feeds both inputs) to left and right,
// and how a source's volume, spatial blend and place make one.
#pragma once

#include "engine/math/types.h"

namespace engine {

struct StereoRouting {
    // left out = ll × left in + lr × right in; right out = rl × left in + rr × right in.
    float ll = 1, lr = 0, rl = 0, rr = 1;

    StereoRouting Scaled(float gain) const { return {ll * gain, lr * gain, rl * gain, rr * gain}; }
};

// Where the sound is heard from: the main camera's pose.
struct Listener {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

// The left and right gains of a sound at `point`: the distance fall-off (1
// within minDistance, then minDistance / distance, held beyond maxDistance)
// times a balance by the side of the listener the point is on (a point
// straight to the right is heard on the right only, one ahead or behind on
// both at full gain).
Vec2 SpatialGains(const Listener& listener, Vec3 point, float minDistance, float maxDistance);

// The routing of a source at `volume` whose sound is `spatialBlend` parts
// positioned (a mono mix panned by `sides`, from SpatialGains) and the rest
// flat (each channel to its own side).
StereoRouting RoutingFor(float volume, float spatialBlend, Vec2 sides);

}  // namespace engine
