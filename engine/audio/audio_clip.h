// AudioClip: a sound's samples and length. In scene data a clip names a WAV
// file under the assets folder ("sounds/shot.wav"), read when the assets
// load; its length is then the file's. A clip without a file has only the
// `length` the data gives it: sources keep time by it and sound silent.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"

namespace engine {

class AudioClip : public Asset {
public:
    std::string file;  // relative to the assets folder; empty: no samples
    float length = 0;  // seconds at pitch 1

    // Gives the clip samples (interleaved, one or two channels) and the length they last.
    void SetSamples(int channels, int sampleRate, std::vector<float> samples);
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }
    size_t Frames() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    const std::vector<float>& Samples() const { return m_samples; }

    std::string ReadFiles(const std::string& assetsFolder) override;
    static void Describe(RecordBuilder<AudioClip>& r);

private:
    int m_channels = 1;
    int m_sampleRate = 0;
    std::vector<float> m_samples;
};

}  // namespace engine
