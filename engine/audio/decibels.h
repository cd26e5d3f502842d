// Levels in decibels, as mixers expose them, and the gains they stand for.
// -80 dB and below is silence; levels above +20 dB are held at +20.
#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

inline float DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.0f;  // NaN is silent too
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

}  // namespace engine
