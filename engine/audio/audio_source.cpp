#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip)
        .Field("output", &AudioSource::output)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("playOnCreation", &AudioSource::playOnCreation)
        .Field("mute", &AudioSource::mute)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
}
ENGINE_REGISTER_CLASS(AudioSource);

void AudioSource::Created() {
    m_oneShots.reserve(8);
}

void AudioSource::Enabled() {
    if (!m_everEnabled && playOnCreation) Play();
    m_everEnabled = true;
}

void AudioSource::Disabled() {
    Stop();
}

void AudioSource::Play() {
    m_time = 0;
    m_paused = false;
    m_playing = clip.Get() != nullptr;
}

void AudioSource::Stop() {
    m_playing = false;
    m_paused = false;
    m_time = 0;
    m_oneShots.clear();
}

void AudioSource::Pause() {
    if (m_playing || !m_oneShots.empty()) m_paused = true;
}

void AudioSource::UnPause() {
    m_paused = false;
}

void AudioSource::PlayOnce(Ref<AudioClip> oneShot, float volumeScale) {
    const AudioClip* c = oneShot.Get();
    if (!c) {
        GetRuntime().GetLog().Warning("AudioSource on '" + GetObject().Name() +
                                      "': PlayOnce was given no clip");
        return;
    }
    m_lastOneShotVolume = std::clamp(volume, 0.0f, 1.0f) * std::max(0.0f, volumeScale);
    m_paused = false;
    m_oneShots.push_back({oneShot, std::max(0.0f, c->length)});
}

bool AudioSource::IsPlaying() const {
    return !m_paused && (m_playing || !m_oneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.Get();
    m_time = std::clamp(seconds, 0.0f, c ? std::max(0.0f, c->length) : 0.0f);
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::LateFrame() {
    if (m_paused) return;
    const float step = GetRuntime().GetTime().unscaledFrameDelta * std::abs(pitch);
    if (m_playing) {
        const AudioClip* c = clip.Get();
        const float length = c ? c->length : 0.0f;
        m_time += step;
        if (!c) {
            m_playing = false;  // the clip went away under it
        } else if (m_time >= length) {
            if (loop && length > 0) {
                m_time = std::fmod(m_time, length);
            } else {
                m_playing = false;
                m_time = 0;
            }
        }
    }
    for (auto& s : m_oneShots) s.remaining -= step;
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.remaining <= 0; });
}

}  // namespace engine
