#include "engine/ui/ui_particle_player.h"

#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

void UiParticlePlayer::Play() {
    m_playing = true;
    m_time = 0;
}

void UiParticlePlayer::Stop() {
    m_playing = false;
    m_time = 0;
}

void UiParticlePlayer::Enabled() {
    if (playOnEnable) Play();
}

void UiParticlePlayer::Frame() {
    if (!m_playing) return;
    m_time += GetRuntime().GetTime().frameDelta;
    if (!(duration > 0)) {
        if (!loop) Stop();
        return;
    }
    if (m_time < duration) return;
    if (loop)
        m_time = std::fmod(m_time, duration);
    else
        Stop();
}

void UiParticlePlayer::Describe(ClassBuilder<UiParticlePlayer>& c) {
    c.Name("UiParticlePlayer");
    c.Field("duration", &UiParticlePlayer::duration)
        .Field("loop", &UiParticlePlayer::loop)
        .Field("playOnEnable", &UiParticlePlayer::playOnEnable)
        .Field("particleSize", &UiParticlePlayer::particleSize)
        .Field("count", &UiParticlePlayer::count)
        .Field("color", &UiParticlePlayer::color);
    c.Operation("Play", &UiParticlePlayer::Play).Operation("Stop", &UiParticlePlayer::Stop);
}

ENGINE_REGISTER_CLASS(UiParticlePlayer);

}  // namespace engine
