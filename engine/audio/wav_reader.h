// Reads RIFF/WAVE sound files: PCM samples of 8, 16, 24 or 32 bits, or
// 32-bit floats, with one or two channels, into float samples in [-1, 1].
// Every header field and chunk size is checked against the bytes at hand
// and against the limits below, so a damaged or unsupported file is a
// failure that says what is wrong, never a read past the end.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

struct PcmSamples {
    int channels = 1;
    int sampleRate = 0;
    std::vector<float> samples;  // interleaved: frame after frame, one value per channel

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

struct WavLimits {
    static constexpr size_t kMaxFileBytes = size_t{64} << 20;
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 192000;
    static constexpr int kMaxChannels = 2;
};

// The samples of a whole file's bytes; failures say what is wrong, without a file name.
Result<PcmSamples> ParseWav(std::span<const unsigned char> bytes);

// The samples of the file at `path`; failures start with the path.
Result<PcmSamples> ReadWavFile(const std::string& path);

}  // namespace engine
