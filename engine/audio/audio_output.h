// AudioOutput: the runtime's sound. Every running AudioSource is listed
// here while it is enabled; Render mixes them all, as the main camera hears
// them, into interleaved stereo float frames and moves their sample
// positions on. Whoever plays the sound (the window's audio device) asks
// for frames as it needs them; headless runs and tests read them directly.
// Like the rest of the engine it belongs to the main thread: render
// between frames, never from another thread.
#pragma once

#include <span>
#include <vector>

#include "engine/core/service.h"

namespace engine {

class AudioSource;
class Runtime;

class AudioOutput : public Service {
public:
    static constexpr int kChannels = 2;
    static constexpr int kDefaultSampleRate = 44100;

    explicit AudioOutput(Runtime& runtime, int sampleRate = kDefaultSampleRate);

    int SampleRate() const { return m_sampleRate; }
    // Overwrites `out` with the next out.size() / 2 frames of the mix,
    // each sample within [-1, 1]. Allocates nothing.
    void Render(std::span<float> out);

    // Called by sources as they start and stop running.
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    size_t SourceCount() const { return m_sources.size(); }

private:
    Runtime& m_runtime;
    int m_sampleRate;
    std::vector<AudioSource*> m_sources;
};

}  // namespace engine
