// Stand-ins for the kit's health kinds, which the damage path hands records
// to: a health that runs the shared handler steps and then removes
// CalcDamage's points, a character kind of it, and a HUD hit marker that
// counts what it was asked to show.
#pragma once

#include "engine/core/transform.h"
#include "kit/health/damage/damage_handler.h"
#include "kit/health/damage/damage_indicator.h"
#include "kit/health/damage/i_character.h"

namespace kit_testing {

class TestHealth : public Tarrow::DamageHandler, public virtual Tarrow::IHealth {
public:
    int maxHealth = 100;
    int currentHealth = 100;
    float difficultyFactor = 1;  // what the difficulty makes of this kind's damage
    int takeDamageCalls = 0;

    void TakeDamage(const std::shared_ptr<Tarrow::DamageInfo>& info) override;
    int Points(float damage) const { return CalcDamage(damage); }

    bool isAlive() const override { return currentHealth > 0; }
    bool Immortal() const override { return false; }
    void SetImmortal(bool) override {}
    int MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int v) override { maxHealth = v; }
    int CurrentHealth() const override { return currentHealth; }
    bool Regeneration() const override { return false; }
    void SetRegeneration(bool) override {}
    int RegAmount() const override { return 0; }
    void SetRegAmount(int) override {}
    float RegDelay() const override { return 0; }
    void SetRegDelay(float) override {}
    float RegInterval() const override { return 0; }
    void SetRegInterval(float) override {}
    int HealthInPercent() const override { return currentHealth * 100 / maxHealth; }
    bool isFull() const override { return currentHealth >= maxHealth; }
    bool IncrementHealth(int amount) override;
    bool DecrementHealth(int damage) override;

protected:
    float damageModifierByDifficulty() const override { return difficultyFactor; }
};

class TestCharacter : public TestHealth, public virtual Tarrow::ICharacter {
public:
    bool player = false;

    bool isPlayer() const override { return player; }
    bool isNPC() const override { return !player; }
    engine::Transform* m_Transform() const override { return &GetTransform(); }
    engine::AudioSource* m_Audio() const override { return nullptr; }
    bool isActive() const override;
    void SetActive(bool active) override;
    void Kill() override { currentHealth = 0; }
    void PlayPainEffect() override {}
};

class TestHitMarker : public engine::Component, public Tarrow::IDamageIndicator {
public:
    int shown = 0;
    void ShowDamegeIndicator() override { ++shown; }
};

}  // namespace kit_testing
