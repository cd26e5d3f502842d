#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/math/interpolate.h"

namespace engine {

PoseKey PoseTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const PoseKey& k) { return t < k.time; });
    const PoseKey& b = *next;
    const PoseKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return {time, math::Lerp(a.position, b.position, f), math::Slerp(a.rotation, b.rotation, f)};
}

float AnimationClip::LocalTime(float t, WrapMode mode) const {
    if (length <= 0) return 0;
    switch (mode) {
        case WrapMode::Loop:
            return math::Repeat(t, length);
        case WrapMode::PingPong:
            return math::PingPong(t, length);
        default:
            return std::clamp(t, 0.0f, length);
    }
}

}  // namespace engine
