// Health: the kit's hit points. Damage records come in through TakeDamage
// (directly or through a hit zone) and leave whole points with armour and
// difficulty applied; a hurt health may regenerate after a delay; at 0 it
// dies once: its OnDead list, the death objects and drops copied at the body
// (now or after spawnObjectsDelay), then the body handed to its Respawner
// (or destroyed) after destroyBodyDelay.
//
// Kinds derive from it (Character, and the player's kind on top of that) and
// change the damage path by overriding TakeDamage, IncrementHealth,
// DecrementHealth, OnDie, Started and the difficulty factor. The named event
// "OnRespawn" is dispatched only to classes that declare it themselves, so
// every kind that is to be respawned declares its own in its Describe.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/ui/event_list.h"
#include "kit/health/damage/damage_handler.h"
#include "kit/health/damage/i_health.h"

namespace Tarrow {

class Health : public DamageHandler, public virtual IHealth {
public:
    bool immortal = false;  // hit points never go down
    bool regeneration = false;
    int regAmount = 1;            // points per regeneration tick
    float regDelay = 2;           // seconds from the last hit to the first tick's count
    float regInterval = 1.25f;    // seconds between ticks, counted in whole frames
    float spawnObjectsDelay = 0;  // from the death to the death objects and drops
    float destroyBodyDelay = 0;   // from the death to the body's removal or hiding
    // Templates copied at the death position; empty entries are skipped.
    std::vector<engine::Ref<engine::SceneObject>> deathObjects;
    bool dropOnlyOnePickup = false;
    // Pick-up templates dropped around the death position; each copy gets
    // "OnSpawn" and decides itself whether it stays.
    std::vector<engine::Ref<engine::SceneObject>> deathDrops;

    // --- IHealth.
    bool Immortal() const override { return immortal; }
    void SetImmortal(bool value) override { immortal = value; }
    int MaxHealth() const override { return maxHealth; }
    void SetMaxHealth(int value) override { maxHealth = value; }
    int CurrentHealth() const override { return currentHealth; }
    bool Regeneration() const override { return regeneration; }
    // Switching it off does not stop a running regeneration.
    void SetRegeneration(bool value) override { regeneration = value; }
    int RegAmount() const override { return regAmount; }
    void SetRegAmount(int value) override { regAmount = value; }
    float RegDelay() const override { return regDelay; }
    void SetRegDelay(float value) override { regDelay = value; }
    float RegInterval() const override { return regInterval; }
    void SetRegInterval(float value) override { regInterval = value; }
    // currentHealth / maxHealth in 32-bit floats, as a whole percentage (halves to even).
    int HealthInPercent() const override;
    bool isFull() const override { return currentHealth >= maxHealth; }
    bool isAlive() const override { return currentHealth > 0; }

    // Remembers where it started (restored at respawn) and starts
    // regenerating if it begins hurt.
    void Started() override;
    // The shared handler steps, CalcDamage's points through DecrementHealth,
    // then OnDamage, which runs at every call, also when nothing was removed.
    void TakeDamage(const std::shared_ptr<DamageInfo>& info) override;
    // Adds up to maxHealth; false when nothing was added. Raises a dead
    // health too, without any event.
    bool IncrementHealth(int amount) override;
    // Removes points as they are (no armour, difficulty or OnDamage); false
    // when nothing was removed (immortal, dead, below 1). The killing blow
    // runs OnDie; any other restarts the regeneration delay.
    bool DecrementHealth(int damage) override;
    // "OnRespawn": back to the points it had before its first frame.
    virtual void OnRespawn();

    static void Describe(engine::ClassBuilder<Health>& c);

protected:
    // The death: runs once, when the points reach 0.
    virtual void OnDie();
    // The regeneration, started and stopped by name ("StartRegeneration").
    engine::Routine StartRegeneration();
    void SetLastDamage(std::shared_ptr<DamageInfo> info) override;

    int maxHealth = 100;         // at least 1
    int currentHealth = 75;      // 0 is dead; scene data may start it above maxHealth
    engine::EventList OnDamage;  // at every TakeDamage
    engine::EventList OnDead;    // at the death
    // Display states of the authoring tool; nothing reads them.
    bool mainFo = true;
    bool eventsFo = false;

private:
    // Copies the death objects and drops at `position` now or, on a timer
    // object of their own, after spawnObjectsDelay.
    void SpawnDeathObjects(engine::Vec3 position);

    int nativeHealth = 0;
    // The last damage as the deferred death spawn reads it: shared with it,
    // so it is still there when the body has gone.
    std::shared_ptr<std::shared_ptr<DamageInfo>> m_lastDamageForSpawn =
        std::make_shared<std::shared_ptr<DamageInfo>>();
};

}  // namespace Tarrow
