/*
 * Plays a main clip and a list of one-shots through shared pitch, volume and pause state.
 * LateFrame decides when each of them ends, by m_time and the remaining seconds, while Render
 * moves separate frame cursors and adds the sound to the buffer. Enabled lists the source with the
 * output service, and Disabled silences it and takes it off again.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_output.h"
#include "engine/audio/clip_mix.h"
#include "engine/core/runtime.h"

namespace engine {

void AudioSource::Describe(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip)
        .Field("output", &AudioSource::output)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Field("playOnCreation", &AudioSource::playOnCreation)
        .Field("mute", &AudioSource::mute)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop)
        .Operation("Pause", &AudioSource::Pause)
        .Operation("UnPause", &AudioSource::UnPause);
}
ENGINE_REGISTER_CLASS(AudioSource);

AudioSource::~AudioSource() {
    // Disabled() normally does this; a source torn down without it must not stay listed.
    if (m_output) m_output->Remove(*this);
}

// Room made when the source is made (with its scene), not when it first becomes active mid-play.
AudioSource::AudioSource() {
    m_oneShots.reserve(8);
}

void AudioSource::Enabled() {
    // AudioOutput::Add asserts that a source is not listed yet, so a source that already has its
    // output skips this. If no output service is found, the next enable looks again.
    if (!m_output)
        if (AudioOutput* out = GetRuntime().FindService<AudioOutput>()) {
            out->Add(*this);
            m_output = out;
        }
    // Applies to the first enable alone: Disabled stops the sound, and enabling again leaves it
    // stopped until Play is called.
    if (!m_everEnabled && playOnCreation) Play();
    m_everEnabled = true;
}

void AudioSource::Disabled() {
    Stop();
    if (m_output) m_output->Remove(*this);
    m_output = nullptr;
}

void AudioSource::Play() {
    m_time = 0;
    m_clipCursor = 0;
    // The pause flag is shared, so starting the clip also resumes one-shots that were paused.
    m_paused = false;
    m_playing = clip.Get() != nullptr;
}

void AudioSource::Stop() {
    m_playing = false;
    m_paused = false;
    m_time = 0;
    m_clipCursor = 0;
    m_oneShots.clear();
    // Forgets the last routing, so the next sound starts at its own level instead of ramping from
    // this one's.
    m_heardValid = false;
}

void AudioSource::Pause() {
    // An idle source is not marked paused.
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
    const float scale = std::max(0.0f, volumeScale);
    // Leaves mute out: volume 0.5 with a scale of 1.5 records 0.75 even while muted.
    m_lastOneShotVolume = std::clamp(volume, 0.0f, 1.0f) * scale;
    m_paused = false;
    // Stores the scale without the volume, so later changes to volume still reach a one-shot
    // already sounding.
    m_oneShots.push_back({oneShot, std::max(0.0f, c->length), scale, 0.0});
}

bool AudioSource::IsPlaying() const {
    return !m_paused && (m_playing || !m_oneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    const AudioClip* c = clip.Get();
    m_time = std::clamp(seconds, 0.0f, c ? std::max(0.0f, c->length) : 0.0f);
    // Moves the sound along with the play clock: 2 seconds into a 44100 Hz clip is frame 88200.
    m_clipCursor = c ? static_cast<double>(m_time) * c->SampleRate() : 0.0;
}

float AudioSource::EffectiveVolume() const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::Render(std::span<float> out, int outputRate, const Listener* listener) {
    if (m_paused) return;
    const AudioClip* main = m_playing ? clip.Get() : nullptr;
    if (!main && m_oneShots.empty()) {
        m_heardValid = false;
        return;
    }
    // Pitch 0 holds the sound where it is, as it holds the play clock.
    const double rate = std::abs(static_cast<double>(pitch)) / std::max(outputRate, 1);
    // Written as a negated comparison so that a NaN pitch is turned away along with 0.
    if (!(rate > 0) || !std::isfinite(rate)) return;

    float gain = EffectiveVolume();
    if (const MixerGroup* group = output.Get()) gain *= group->Gain();
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    const Vec2 sides = listener && blend > 0
                           ? SpatialGains(*listener, GetTransform().Position(), minDistance, maxDistance)
                           : Vec2(1);
    const StereoRouting to = RoutingFor(gain, blend, sides);
    // With no earlier block to ramp from, both ends are the same and the gain holds steady.
    const StereoRouting from = m_heardValid ? m_heard : to;

    // The step is in clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output
    // advances 0.5 each time.
    if (main) MixClip(*main, m_clipCursor, rate * main->SampleRate(), loop, from, to, out);
    for (OneShot& s : m_oneShots)
        if (const AudioClip* c = s.clip.Get())
            MixClip(*c, s.cursor, rate * c->SampleRate(), false, from.Scaled(s.volumeScale),
                    to.Scaled(s.volumeScale), out);
    m_heard = to;
    m_heardValid = true;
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
            // A looping clip keeps the overshoot: at length 2, a time of 2.5 becomes 0.5. A length
            // of 0 ends the play instead, since fmod by 0 gives NaN.
            if (loop && length > 0) {
                m_time = std::fmod(m_time, length);
            } else {
                m_playing = false;
                m_time = 0;
            }
        }
    }
    // Remaining time is counted at pitch 1, so a 3 second one-shot at pitch 2 is gone after 1.5
    // seconds. One of length 0 goes at the next unpaused update.
    for (auto& s : m_oneShots) s.remaining -= step;
    std::erase_if(m_oneShots, [](const OneShot& s) { return s.remaining <= 0; });
}

}  // namespace engine
