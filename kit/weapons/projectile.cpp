#include "kit/weapons/projectile.h"

#include "engine/core/class_info.h"
#include "kit/utils/component_extensions.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/shell.h"

namespace Tarrow {

void Projectile::Describe(engine::ClassBuilder<Projectile>& c) {
    c.Field("type", &Projectile::type)
        .Field("subType", &Projectile::subType)
        .Field("damage", &Projectile::damage)
        .Field("speed", &Projectile::speed)
        .Field("lifetime", &Projectile::lifetime)
        .Field("shellObject", &Projectile::shellObject);
}
ENGINE_REGISTER_CLASS(Projectile);

// The copy is placed and armed; its flight comes with the projectile's own steps.
void Projectile::SpawnFromWeapon(const Firearms& weapon) {
    const Projectile* original = weapon.currentSlot().projectileObject.Get();
    const engine::Transform* muzzle = weapon.projectileOuter.Get();
    if (!original || !muzzle) return;
    Projectile& copy = ComponentExtensions::SpawnCopy(*original, muzzle->Position(), muzzle->Rotation());
    copy.hitMask = weapon.hitMask;
    copy.owner = InterfaceRef<ICharacter>::Of(weapon.owner());
    copy.damage += weapon.addDamage;
    copy.speed += weapon.addSpeed;
}

}  // namespace Tarrow
