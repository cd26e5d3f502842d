// ParticleSystem: an emitter whose state tests and the window can read. A
// play lasts `duration` seconds of game time (for ever while looping) and
// emits `emissionRate` particles a second; each particle lives
// `startLifetime` seconds and starts `startSize` across in `startColor`. It
// advances itself late in each frame.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class ParticleSystem : public Component {
public:
    float duration = 5;
    bool looping = true;
    bool playOnCreation = true;
    float startLifetime = 5;  // constant lifetime of each particle, seconds
    float startSize = 1;
    float emissionRate = 10;  // particles per second while playing
    Color startColor = Color::White();

    // Starts a play from time 0 (a stopped or finished system starts again).
    void Play();
    // Stops emitting; with clear, the live particles go too.
    void Stop(bool clear = false);
    void Clear();
    // Adds `count` particles at once (playing or not).
    void Emit(int count);

    bool IsPlaying() const { return m_playing; }
    // Playing, or the last particle emitted has not yet lived out its lifetime.
    bool IsAlive() const;
    // Seconds into the current play.
    float Time() const { return m_time; }
    // Particles emitted so far (since creation or the last Clear).
    int EmittedCount() const { return m_emitted; }

    void Enabled() override;
    void LateFrame() override;
    static void Describe(ClassBuilder<ParticleSystem>& c);

private:
    bool m_playing = false;
    bool m_everEnabled = false;
    float m_time = 0;
    float m_emitCarry = 0;
    float m_sinceLastEmit = 1e30f;
    int m_emitted = 0;
};

}  // namespace engine
