#include "kit/weapons/shell.h"

#include "engine/core/runtime.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/level_cache.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/projectile.h"

namespace Tarrow {

void Shell::Describe(engine::ClassBuilder<Shell>& c) {
    c.Field("lifetime", &Shell::lifetime).Field("hitSFX", &Shell::hitSFX);
}
ENGINE_REGISTER_CLASS(Shell);

// The copy is placed in the cache; its throw comes with the shell's own steps.
void Shell::SpawnFromWeapon(const Firearms& weapon) {
    const Projectile* projectile = weapon.currentSlot().projectileObject.Get();
    const Shell* original = projectile ? projectile->shellObject.Get() : nullptr;
    if (!original) return;
    const engine::Transform* outer = weapon.shellOuter.Get();
    if (!outer) {
        weapon.GetRuntime().GetLog().Error("ERROR: Shell Outer is not setup! Error in: " +
                                           weapon.GetObject().Name());
        return;
    }
    Shell& copy = ComponentExtensions::SpawnCopy(*original, outer->Position(),
                                                 weapon.GetRuntime().GetRandom().Rotation());
    LevelCache::MoveToCache(copy);
}

}  // namespace Tarrow
