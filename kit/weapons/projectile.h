// Projectile: a copy of a projectile slot's template, launched from a
// firearm's muzzle along its forward axis. It carries the firearm's hit
// mask and owner and the firearm's added damage and speed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "kit/health/damage/i_character.h"
#include "kit/utils/interface_ref.h"
#include "kit/weapons/weapon_enums.h"

namespace Tarrow {

class Firearms;
class Shell;

class Projectile : public engine::Component {
public:
    EProjectileType type = EProjectileType::Simple;
    EProjectileSubType subType = EProjectileSubType::Bullet;
    float damage = 65;
    float speed = 75;  // metres a second
    float lifetime = 2;
    engine::Ref<Shell> shellObject;  // the shell shots of this projectile eject; none: no shell

    engine::LayerMask hitMask = engine::LayerMask::Of(0);  // copied from the weapon at launch
    InterfaceRef<ICharacter> owner;                        // the shooter, credited with the damage

    // Launches one copy of the weapon's current slot template at its muzzle.
    static void SpawnFromWeapon(const Firearms& weapon);

    static void Describe(engine::ClassBuilder<Projectile>& c);
};

}  // namespace Tarrow
