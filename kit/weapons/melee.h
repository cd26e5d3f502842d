// Melee: a close-combat weapon (knife, axe, bat). It fires through the
// weapon base's stages (sound, swing animation, rate of fire, camera shake),
// but its release is a short sphere cast from the muzzle point along its
// forward axis: the first thing the swing meets takes a Melee damage record,
// shows a hit effect and, when loose, is pushed. A trigger in the way ends
// the swing unfelt. The player's melee weapon swings once per press.
#pragma once

#include "engine/core/ref.h"
#include "kit/effects/hit_effect.h"
#include "kit/weapons/weapon_base.h"

namespace Tarrow {

class Melee : public WeaponBase {
public:
    float damage = 45;
    float hitForce = 50;               // push on loose bodies
    float swayRange = 1.3f;            // reach in metres
    float swayRadius = 0.25f;          // the swing sphere's radius in metres
    engine::Ref<HitEffect> hitEffect;  // a template

    // Nothing while the player's weapon view plays a clip, or for an owner
    // that is neither the player nor a non-player character.
    void StartShooting() override;

    void Started() override;

    static void Describe(engine::ClassBuilder<Melee>& c);

protected:
    void FinalStageShooting() override;
};

}  // namespace Tarrow
