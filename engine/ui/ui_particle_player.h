// UiParticlePlayer: a particle effect shown on a UI element. The engine
// keeps only its state (a window draws from it): playing or not, time since
// it started, and its settings: `count` spots `particleSize` times a tenth
// of the element's shorter side across, in `color`, fading out over the
// play. Without looping it stops by itself after `duration` seconds of game
// time.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace engine {

class UiParticlePlayer : public Component {
public:
    float duration = 1;  // seconds
    bool loop = false;
    bool playOnEnable = false;
    float particleSize = 1;
    int count = 12;
    Color color = Color::White();

    // Starts (again) from the beginning.
    void Play();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    // Seconds since Play, wrapped into the duration while looping.
    float Time() const { return m_time; }

    void Enabled() override;
    void Disabled() override { Stop(); }
    void Frame() override;

    static void Describe(ClassBuilder<UiParticlePlayer>& c);

private:
    bool m_playing = false;
    float m_time = 0;
};

}  // namespace engine
