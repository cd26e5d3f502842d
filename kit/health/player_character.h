// PlayerCharacter: the kit's player, a Character whose hits and death drive
// the player rig. A hit tells the HUD where it came from, and a hard one
// (at least damageToPain points, a low health, a blow or a crash) shakes the
// camera and shows the pain screen; the health bar follows every change.
// Its death disables it and runs the rig's death steps: camera, HUD,
// controller, the head bob below it, its weapons, and the input last.
// Difficulty works the other way round from other characters: harder means
// more damage. One per scene, found through Instance().
#pragma once

#include "kit/health/character.h"

namespace Tarrow {

class PlayerCharacter : public Character {
public:
    // The player of the running scene: the one made last, or else the first
    // found in the scene (kept); null without one.
    static PlayerCharacter* Instance();
    // There is such a player and it is alive.
    static bool InstanceAlive();

    bool isPlayer() const override { return true; }
    bool isNPC() const override { return false; }

    void Created() override;
    // The health bar shows the starting points, then Character's step.
    void Started() override;
    // The HUD shows while the player is enabled (and the settings show it).
    void Enabled() override;
    void Disabled() override;
    // In place of Health's path: no last damage, no OnDamage, no hit marker.
    void TakeDamage(const std::shared_ptr<DamageInfo>& info) override;
    bool IncrementHealth(int amount) override;
    bool DecrementHealth(int damage) override;

    static void Describe(engine::ClassBuilder<PlayerCharacter>& c);

protected:
    void OnDie() override;
    float damageModifierByDifficulty() const override;

private:
    void UpdateHealthBar() const;

    static inline engine::Ref<PlayerCharacter> s_instance;
};

}  // namespace Tarrow
