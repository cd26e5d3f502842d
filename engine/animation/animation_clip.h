// AnimationClip: a named piece of animation with a length and a wrap mode,
// optionally carrying key frames of the local pose of objects below the
// animated one (a track per child path, "" for the animated object itself).
#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/math/types.h"

namespace engine {

// How time past the clip's end is read. Default defers to the player's mode.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

struct PoseKey {
    float time = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

struct PoseTrack {
    std::string path;  // child path from the animated object, "a/b"; "" for itself
    bool animatePosition = true;
    bool animateRotation = true;
    std::vector<PoseKey> keys;  // in ascending time

    // The pose at a time inside the clip, between the two nearest keys.
    PoseKey Sample(float time) const;
};

class AnimationClip : public Asset {
public:
    float length = 1;  // seconds at speed 1
    WrapMode wrapMode = WrapMode::Default;
    std::vector<PoseTrack> tracks;

    // The clip-local time in [0, length] that a play time reads under a wrap mode
    // (Default reads as Once).
    float LocalTime(float playTime, WrapMode mode) const;
};

}  // namespace engine
