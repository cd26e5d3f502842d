// AnimationClip: a named piece of animation with a length and a wrap mode,
// optionally carrying key frames of the local pose of objects below the
// animated one (a track per child path, "" for the animated object itself).
// Keys read from scene data are put in time order.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"
#include "engine/math/types.h"

namespace engine {

// How time past the clip's end is read. Default defers to the player's mode.
enum class WrapMode { Default, Once, Loop, PingPong, HoldLast };
template <>
struct EnumNames<WrapMode> {
    static constexpr std::array<std::pair<WrapMode, const char*>, 5> values{
        {{WrapMode::Default, "Default"},
         {WrapMode::Once, "Once"},
         {WrapMode::Loop, "Loop"},
         {WrapMode::PingPong, "PingPong"},
         {WrapMode::HoldLast, "HoldLast"}}};
};

struct PoseKey {
    float time = 0;
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    static void Describe(RecordBuilder<PoseKey>& r);
};

struct PoseTrack {
    std::string path;  // child path from the animated object, "a/b"; "" for itself
    bool animatePosition = true;
    bool animateRotation = true;
    std::vector<PoseKey> keys;  // in ascending time

    // The pose at a time inside the clip, between the two nearest keys.
    PoseKey Sample(float time) const;
    static void Describe(RecordBuilder<PoseTrack>& r);
};

class AnimationClip : public Asset {
public:
    float length = 1;  // seconds at speed 1
    WrapMode wrapMode = WrapMode::Default;
    std::vector<PoseTrack> tracks;

    // The clip-local time in [0, length] that a play time reads under a wrap mode
    // (Default reads as Once).
    float LocalTime(float playTime, WrapMode mode) const;

    std::string Loaded() override;
    static void Describe(RecordBuilder<AnimationClip>& r);
};

}  // namespace engine
