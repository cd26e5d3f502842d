/*
 * Describes clips, their tracks and their keys as records read from named fields, and does the
 * arithmetic of playback: LocalTime maps a play time into the clip, and Sample blends a track's
 * two keys around such a time. Loaded puts the keys in order once, and the binary search in Sample
 * relies on it, so code that edits keys later must keep them sorted.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records
#include "engine/math/interpolate.h"

namespace engine {

void PoseKey::Describe(RecordBuilder<PoseKey>& r) {
    r.Field("time", &PoseKey::time);
    r.Field("position", &PoseKey::position);
    r.Field("rotation", &PoseKey::rotation);
}

void PoseTrack::Describe(RecordBuilder<PoseTrack>& r) {
    r.Field("path", &PoseTrack::path);
    r.Field("animatePosition", &PoseTrack::animatePosition);
    r.Field("animateRotation", &PoseTrack::animateRotation);
    r.Field("keys", &PoseTrack::keys);
}

void AnimationClip::Describe(RecordBuilder<AnimationClip>& r) {
    r.Name("AnimationClip");
    r.Field("length", &AnimationClip::length);
    r.Field("wrapMode", &AnimationClip::wrapMode);
    r.Field("tracks", &AnimationClip::tracks);
}
ENGINE_REGISTER_ASSET(AnimationClip);

std::string AnimationClip::Loaded() {
    // Sampling searches the keys by time; authors need not list them in order.
    for (PoseTrack& t : tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(),
                         [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
    return {};
}

PoseKey PoseTrack::Sample(float time) const {
    // A track without keys gives the default key, zero position and identity rotation, not a sign
    // that there is nothing to apply.
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // The two returns above leave a time strictly inside the track, so both neighbours exist. With
    // keys at 0, 1 and 3, time 1.5 finds the key at 3, steps back to the one at 1 and blends with
    // f = 0.25.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const PoseKey& k) { return t < k.time; });
    const PoseKey& b = *next;
    const PoseKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (time - a.time) / span : 1.0f;
    return {time, math::Lerp(a.position, b.position, f), math::Slerp(a.rotation, b.rotation, f)};
}

float AnimationClip::LocalTime(float t, WrapMode mode) const {
    // Also keeps the clamp below valid, as its upper bound must not be under 0.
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
