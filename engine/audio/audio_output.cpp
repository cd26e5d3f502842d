/*
 * Mixes the listed sources into one buffer: Render clears it, each source adds its share, and the
 * sum is limited last. The list holds bare pointers, so a source must be removed before it is
 * destroyed.
 */
#include "engine/audio/audio_output.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"

namespace engine {

AudioOutput::AudioOutput(Runtime& runtime, int sampleRate) : m_runtime(runtime), m_sampleRate(sampleRate) {
    ENGINE_ASSERT(sampleRate > 0, "AudioOutput: the sample rate must be positive");
    m_sources.reserve(256);
}

void AudioOutput::Add(AudioSource& source) {
    ENGINE_ASSERT(std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end(),
                  "AudioOutput::Add: the source is listed already");
    m_sources.push_back(&source);
}

// Does nothing for an unlisted source. Otherwise the last entry fills the gap, which changes the
// order of the list.
void AudioOutput::Remove(AudioSource& source) {
    auto it = std::find(m_sources.begin(), m_sources.end(), &source);
    if (it == m_sources.end()) return;
    *it = m_sources.back();
    m_sources.pop_back();
}

void AudioOutput::Render(std::span<float> out) {
    std::fill(out.begin(), out.end(), 0.0f);
    constexpr auto channels = static_cast<size_t>(kChannels);
    // A trailing odd float stays silent: 513 floats give 256 whole frames.
    const std::span<float> frames = out.first(out.size() - out.size() % channels);
    if (frames.empty()) return;
    Listener listener;
    const Camera* camera = Camera::Main(m_runtime);
    if (camera) listener = {camera->GetTransform().Position(), camera->GetTransform().Rotation()};
    for (AudioSource* s : m_sources) s->Render(frames, m_sampleRate, camera ? &listener : nullptr);
    // Limits the sum rather than each source: two at 0.7 add up to 1.4 and come out as 1.
    for (float& v : out) v = std::clamp(v, -1.0f, 1.0f);
}

}  // namespace engine
