// Ladder: a climbable volume. Its collider is made a trigger; the player's
// controller climbs along its up axis while inside and lends it the
// player's sound source for its own step sounds, which it keeps after the
// player has left.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace Tarrow {

class ILadder {
public:
    virtual ~ILadder() = default;
    virtual engine::Transform& m_Transform() const = 0;
    virtual void AssignAudioSource(engine::AudioSource* source) = 0;
    virtual void PlayLadderFootstepSound() = 0;
};

class Ladder : public engine::Component, public ILadder {
public:
    std::vector<engine::Ref<engine::AudioClip>> footstepSounds;  // two or more

    void Created() override;
    engine::Transform& m_Transform() const override { return GetTransform(); }
    void AssignAudioSource(engine::AudioSource* source) override;
    void PlayLadderFootstepSound() override;

    static void Describe(engine::ClassBuilder<Ladder>& c);

private:
    engine::Ref<engine::AudioSource> m_Audio;
};

}  // namespace Tarrow
