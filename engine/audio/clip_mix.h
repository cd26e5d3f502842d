// Mixing one sounding clip into a block of output: the clip is read from a
// fractional position, `step` clip frames per output frame (pitch and the
// two sample rates in one), with linear interpolation between its frames,
// and added through a routing that ramps from `from` to `to` across the
// block, so that a change of gain between blocks does not click.
#pragma once

#include <span>

#include "engine/audio/audio_clip.h"
#include "engine/audio/stereo_routing.h"

namespace engine {

// Adds to `out` (interleaved stereo frames) and moves `cursor` (in clip
// frames) on; a looping clip wraps round. Returns false once a non-looping
// clip has run out (the cursor is then at or past its end, and the rest of
// the block is left as it was).
bool MixClip(const AudioClip& clip, double& cursor, double step, bool loop, const StereoRouting& from,
             const StereoRouting& to, std::span<float> out);

}  // namespace engine
