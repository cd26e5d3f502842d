/*
 * Resamples a clip at a moving fractional position and adds it to a stereo block, one output frame
 * per loop pass. The caller keeps the position, so the next block carries on where this one
 * stopped. Each pass interpolates between two neighbouring clip frames, sends the result through
 * the ramped gain matrix and adds it to what the block already holds.
 */
#include "engine/audio/clip_mix.h"

#include <cmath>

namespace engine {
namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

bool MixClip(const AudioClip& clip, double& cursor, double step, bool loop, const StereoRouting& from,
             const StereoRouting& to, std::span<float> out) {
    const size_t frames = clip.Frames(), blockFrames = out.size() / 2;
    // Written as !(step > 0) so that NaN is turned away too.
    if (frames == 0 || !(step > 0) || !std::isfinite(step)) return false;
    const double end = static_cast<double>(frames);
    const float* samples = clip.Samples().data();
    const size_t channels = static_cast<size_t>(clip.Channels());
    const size_t right = channels - 1;  // the right input: the only channel of a mono clip
    if (!(cursor >= 0)) cursor = 0;     // NaN too
    if (loop && cursor >= end) cursor = std::fmod(cursor, end);
    const float ramp = blockFrames > 0 ? 1.0f / static_cast<float>(blockFrames) : 0.0f;
    for (size_t i = 0; i < blockFrames; ++i) {
        if (!(cursor < end)) {
            if (!loop) return false;
            cursor = std::fmod(cursor, end);
        }
        const auto at = static_cast<size_t>(cursor);
        const auto frac = static_cast<float>(cursor - static_cast<double>(at));
        // The frame after the last is the first again when looping, else silence.
        const float* a = samples + at * channels;
        const bool hasNext = at + 1 < frames || loop;
        // At the last frame b falls back to the first, which keeps the read in bounds; without
        // looping, hasNext swaps its value for zero.
        const float* b = at + 1 < frames ? a + channels : samples;
        const float inL = Lerp(a[0], hasNext ? b[0] : 0.0f, frac);
        const float inR = Lerp(a[right], hasNext ? b[right] : 0.0f, frac);
        // Counting from i + 1 makes the last frame reach `to`: a block of four uses 0.25, 0.5,
        // 0.75 and 1.
        const float t = static_cast<float>(i + 1) * ramp;
        out[2 * i] += Lerp(from.ll, to.ll, t) * inL + Lerp(from.lr, to.lr, t) * inR;
        out[2 * i + 1] += Lerp(from.rl, to.rl, t) * inL + Lerp(from.rr, to.rr, t) * inR;
        cursor += step;
    }
    return loop || cursor < end;
}

}  // namespace engine
