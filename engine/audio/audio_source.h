// AudioSource: plays clips at its object. Two clocks run for it. The play
// clock, advanced late in each frame by the unscaled frame time times
// |pitch| (audio ignores the time scale; callers that want it set the
// pitch), says what is playing: a non-looping play ends after
// length / |pitch| seconds. The sound itself is made when the AudioOutput
// renders, which moves the source's sample positions on by the frames it
// renders; without an output (or when nobody asks it for sound) only the
// play clock runs. One-shots play beside the clip without replacing it and
// count towards IsPlaying() until each has run its course.
#pragma once

#include <span>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer_group.h"
#include "engine/audio/stereo_routing.h"
#include "engine/core/component.h"

namespace engine {

class AudioOutput;

class AudioSource : public Component {
public:
    Ref<AudioClip> clip;
    Ref<MixerGroup> output;
    float volume = 1;  // clamped to [0, 1] where it is used
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;      // 0 flat, 1 fully positioned; clamped to [0, 1] where used
    float minDistance = 1;       // metres: full volume within, falling off with distance beyond
    float maxDistance = 500;     // metres: no further fall-off beyond
    bool playOnCreation = true;  // plays `clip` when first enabled
    bool mute = false;

    AudioSource();
    ~AudioSource() override;

    // Plays `clip` from its start; without a clip nothing plays.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once at volume × volumeScale beside the current clip.
    // An empty clip logs one warning and plays nothing.
    void PlayOnce(Ref<AudioClip> oneShot, float volumeScale = 1);

    // The clip or any one-shot is playing (paused counts as not playing).
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    // Seconds into the clip; SetTime clamps to [0, length].
    float Time() const { return m_time; }
    void SetTime(float seconds);
    // One-shots still sounding, and the volume the last one was started at.
    int OneShotCount() const { return static_cast<int>(m_oneShots.size()); }
    float LastOneShotVolume() const { return m_lastOneShotVolume; }
    // The volume heard now: 0 when muted.
    float EffectiveVolume() const;

    // Called by the AudioOutput: adds what the source sounds like over the
    // next out.size() / 2 frames at `outputRate` into `out` (interleaved
    // stereo) as `listener` hears it (null: everything flat), and moves the
    // sample positions on by as much. Paused sources add nothing and keep
    // their places.
    void Render(std::span<float> out, int outputRate, const Listener* listener);

    void Enabled() override;
    void Disabled() override;
    void LateFrame() override;
    static void Describe(ClassBuilder<AudioSource>& c);

private:
    struct OneShot {
        Ref<AudioClip> clip;
        float remaining = 0;  // seconds at pitch 1
        float volumeScale = 1;
        double cursor = 0;  // clip frames
    };
    bool m_playing = false;
    bool m_paused = false;
    bool m_everEnabled = false;
    float m_time = 0;
    float m_lastOneShotVolume = 0;
    std::vector<OneShot> m_oneShots;
    // Sound: where the clip is in frames, the routing of the last block
    // rendered (the next one ramps from it) and the output rendering us.
    double m_clipCursor = 0;
    StereoRouting m_heard;
    bool m_heardValid = false;
    AudioOutput* m_output = nullptr;
};

}  // namespace engine
