// Character: a Health that is a non-player character. Beside the health it
// has a pain effect (OnPain and a pain sound, on a hit of at least
// damageToPain points or at percentToPain percent or less), a death sound,
// and hit zones (DamagePoint objects below it) that move to deathLayer at the
// death and back to the layer its own object had when it was created
// whenever it is enabled again. Damage to it is scaled by the difficulty
// (harder means less). The player's kind derives from it.
#pragma once

#include <array>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "kit/health/damage/i_character.h"
#include "kit/health/health.h"

namespace Tarrow {

class Character : public Health, public virtual ICharacter {
public:
    int damageToPain = 15;   // scene data keeps it within 1 .. 50
    int percentToPain = 10;  // scene data keeps it within 1 .. 99
    engine::Ref<engine::AudioClip> deathSound;
    std::vector<engine::Ref<engine::AudioClip>> painSounds;  // one is chosen at random
    int deathLayer = 2;                                      // the hit zones' layer while dead
    engine::EventList OnPain;

    // --- ICharacter.
    engine::Transform* m_Transform() const override { return m_transform.Get(); }
    // The sound source on its own object, or null.
    engine::AudioSource* m_Audio() const override { return m_audio.Get(); }
    bool isActive() const override;
    void SetActive(bool active) override;
    // Dies now if alive: no damage event, the last damage stays as it was.
    void Kill() override;
    // OnPain, then one of painSounds on the voice output.
    void PlayPainEffect() override;

    bool isNPC() const override { return true; }

    // Keeps its transform, its object's layer and its sound source.
    void Created() override;
    // Health's step, then the sound source prepared for effects.
    void Started() override;
    // Puts its hit zones back on its own layer.
    void Enabled() override;
    // Health's decrement, and the pain effect after it (so after the death on
    // a killing blow) for a big hit or a low health.
    bool DecrementHealth(int damage) override;
    void OnRespawn() override;

    static void Describe(engine::ClassBuilder<Character>& c);

protected:
    // Hit zones to deathLayer, the death sound, then Health's death.
    void OnDie() override;
    float damageModifierByDifficulty() const override;

    // A kind's difficulty factors, Easy .. Extreme; any other level gives 1.
    using DifficultyColumn = std::array<float, 5>;
    static float ByDifficulty(const DifficultyColumn& column);
    // Prepares the sound source for effects, if there is one.
    void PrepareSound();

private:
    // Gives the object of every DamagePoint below it (its own included) that
    // is active, or will be once the activation under way reaches it, the layer.
    void SetZonesLayer(int layer);
    // The source on the voice output at the current time scale, or null.
    engine::AudioSource* VoiceSource();

    engine::Ref<engine::Transform> m_transform;
    engine::Ref<engine::AudioSource> m_audio;
    int nativeLayer = 11;
};

}  // namespace Tarrow
