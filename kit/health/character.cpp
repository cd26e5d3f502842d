/*
 * Adds pain, a death sound and hit-zone layers to Health. DecrementHealth lets Health remove the
 * points and then decides on the pain effect, while Kill goes straight to OnDie. The zones follow
 * the life cycle: Enabled puts them on the native layer, OnDie on deathLayer. Created must run
 * before these, because it fills the layer and the sound source they use.
 */
#include "kit/health/character.h"

#include <array>

#include "engine/core/runtime.h"
#include "kit/health/damage/damage_point.h"
#include "kit/health/damage/damage_settings.h"
#include "kit/settings/game_settings.h"
#include "kit/utils/audio.h"
#include "kit/utils/scene_walk.h"

namespace Tarrow {

namespace {

// Indexed by the Difficulty value, so the order must follow that enum. Hard (2) gives 0.8: a
// 50-point hit without armour costs 40.
constexpr std::array<float, 5> kCharacterDifficulty{1.3f, 1.0f, 0.8f, 0.75f, 0.5f};

}  // namespace

void Character::Describe(engine::ClassBuilder<Character>& c) {
    c.Inherit<Health>();
    c.Field("damageToPain", &Character::damageToPain)
        .Field("percentToPain", &Character::percentToPain)
        .Field("deathSound", &Character::deathSound)
        .Field("painSounds", &Character::painSounds)
        .Field("deathLayer", &Character::deathLayer, engine::FieldRule::Between(0, 31))
        .Field("OnPain", &Character::OnPain)
        .Event("OnRespawn", &Character::OnRespawn);
}
ENGINE_REGISTER_CLASS(Character);

float Character::ByDifficulty(const DifficultyColumn& column) {
    const auto level = static_cast<int32_t>(DamageSettings::DifficultyLevel());
    // The level may come from an installed getter, so it is checked before it is used as an index.
    if (level < 0 || level >= static_cast<int32_t>(column.size())) return 1;
    return column[static_cast<size_t>(level)];
}

float Character::damageModifierByDifficulty() const {
    return ByDifficulty(kCharacterDifficulty);
}

bool Character::isActive() const {
    return GetObject().ActiveSelf();
}

void Character::SetActive(bool active) {
    GetObject().SetActive(active);
}

void Character::Created() {
    m_transform = GetTransform();
    // Read once, at creation: if this object carries a DamagePoint itself, OnDie changes its
    // layer, and a later read could return deathLayer.
    nativeLayer = GetObject().Layer();
    m_audio = GetComponent<engine::AudioSource>();
}

void Character::Started() {
    Health::Started();
    PrepareSound();
}

void Character::PrepareSound() {
    if (engine::AudioSource* audio = m_audio.Get()) Utils::Audio::SetupForSFX(*audio);
}

void Character::Enabled() {
    SetZonesLayer(nativeLayer);
}

void Character::SetZonesLayer(int layer) {
    ForEachActiveSelfBelow(GetObject(), [layer](engine::SceneObject& object) {
        if (object.GetComponent<DamagePoint>()) object.SetLayer(layer);
    });
}

bool Character::DecrementHealth(int damage) {
    const bool removed = Health::DecrementHealth(damage);
    // With the defaults a 15-point hit hurts at any health, a 3-point hit only when 10 percent or
    // less is left. The test uses the damage asked for, even if fewer points were left to remove.
    if (removed && (damage >= damageToPain || HealthInPercent() <= percentToPain)) PlayPainEffect();
    return removed;
}

void Character::OnRespawn() {
    Health::OnRespawn();
}

void Character::Kill() {
    // Keeps a dead character from dying twice. The health is zeroed before OnDie, so code run by
    // the death already finds 0 hit points.
    if (!isAlive()) return;
    currentHealth = 0;
    OnDie();
}

engine::AudioSource* Character::VoiceSource() {
    engine::AudioSource* audio = m_audio.Get();
    if (!audio) return nullptr;
    audio->output = GameSettings::VoiceOutput();
    // Set anew for each sound, so a voice started at time scale 0.5 plays at half pitch.
    audio->pitch = GetRuntime().GetTime().timeScale;
    return audio;
}

void Character::OnDie() {
    SetZonesLayer(deathLayer);
    // Stopped first, so that an earlier sound does not run on under the death sound.
    if (engine::AudioSource* audio = m_audio.Get()) audio->Stop();
    if (engine::AudioSource* audio = VoiceSource(); audio && deathSound) audio->PlayOnce(deathSound);
    Health::OnDie();
}

void Character::PlayPainEffect() {
    // Raised before the sound checks, so listeners hear of the pain even when there is no clip or
    // source.
    OnPain.Invoke(GetRuntime());
    if (painSounds.empty()) return;
    if (engine::AudioSource* audio = VoiceSource()) {
        const int pick = GetRuntime().GetRandom().Range(0, static_cast<int>(painSounds.size()));
        audio->PlayOnce(painSounds[static_cast<size_t>(pick)], 1);
    }
}

}  // namespace Tarrow
