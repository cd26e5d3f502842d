/*
 * Keeps an emitter's state as a few counters and timers, with no data per particle. Play() resets
 * the clock, and LateFrame() advances it and turns rate times elapsed time into whole particles
 * for Emit(). Emit() restarts the timer that IsAlive() compares with startLifetime, so a stopped
 * system stays alive until its newest particles run out.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

void ParticleSystem::Describe(ClassBuilder<ParticleSystem>& c) {
    c.Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnCreation", &ParticleSystem::playOnCreation)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("startColor", &ParticleSystem::startColor)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Clear", &ParticleSystem::Clear);
}
ENGINE_REGISTER_CLASS(ParticleSystem);

void ParticleSystem::Enabled() {
    // Later enables leave the play as it was, so switching the object off and on does not restart
    // it.
    if (!m_everEnabled && playOnCreation) Play();
    m_everEnabled = true;
}

void ParticleSystem::Play() {
    m_playing = true;
    m_time = 0;
    m_emitCarry = 0;
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    m_emitted = 0;
    // Puts the last emission far in the past, so IsAlive() no longer counts cleared particles.
    m_sinceLastEmit = 1e30f;
}

void ParticleSystem::Emit(int count) {
    if (count <= 0) return;
    m_emitted += count;
    m_sinceLastEmit = 0;
}

bool ParticleSystem::IsAlive() const {
    return m_playing || m_sinceLastEmit < startLifetime;
}

void ParticleSystem::LateFrame() {
    const float dt = GetRuntime().GetTime().frameDelta;
    // Comes before the playing test so that particles already emitted keep ageing after a stop.
    m_sinceLastEmit += dt;
    if (!m_playing) return;
    float active = dt;
    m_time += dt;
    if (!looping && m_time >= duration) {
        // Emit only over the part of the frame that was still inside the play.
        active = std::max(0.0f, dt - (m_time - duration));
        m_time = std::max(0.0f, duration);
        m_playing = false;
    } else if (looping && duration > 0) {
        m_time = std::fmod(m_time, duration);
    }
    // The fraction carries over to later frames: at 10 a second and frames of 0.016 s each adds
    // 0.16, so the seventh reaches 1.12, emits one and keeps 0.12.
    m_emitCarry += std::max(0.0f, emissionRate) * active;
    const int whole = static_cast<int>(m_emitCarry);
    if (whole > 0) {
        m_emitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
}

}  // namespace engine
