/*
 * Makes the copies a death leaves behind, first the death objects, then the drops. Each copy is
 * moved to the level cache before it receives a message. All draws come from the runtime's shared
 * generator, so changing their number or order changes later random results.
 */
#include "kit/health/death_spawn.h"

#include "engine/core/runtime.h"
#include "kit/health/damage/i_character.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/event_handler.h"
#include "kit/utils/level_cache.h"

namespace Tarrow {

void DeathSpawn::Run(const DamageInfo* lastDamage) const {
    engine::Runtime* runtime = engine::Runtime::Current();
    if (!runtime) return;
    engine::Random& random = runtime->GetRandom();
    // Null without a record or once the character is gone; "SetOwner" is sent all the same.
    ICharacter* owner = lastDamage ? lastDamage->owner() : nullptr;

    for (const engine::Ref<engine::SceneObject>& entry : deathObjects) {
        const engine::SceneObject* prototype = entry.Get();
        if (!prototype) continue;
        engine::SceneObject& copy = ComponentExtensions::SpawnCopy(*prototype, position, random.Rotation());
        LevelCache::MoveToCache(copy);
        Utils::EventHandler::Send(copy, "SetOwner", owner);
        Utils::EventHandler::Send(copy, "OnSpawn");
    }

    for (const engine::Ref<engine::SceneObject>& entry : deathDrops) {
        const engine::SceneObject* prototype = entry.Get();
        // An empty entry does not use up the single drop: with dropOnlyOnePickup, a list of empty,
        // A, B gives A.
        if (!prototype) continue;
        // Drawn in this order: up, then sideways, then the turn.
        const float dy = random.Range(0.0f, 1.0f);
        // Separate statements fix the order of the draws; C++ leaves the order open for arguments
        // of one call.
        const float dx = random.Range(-1.0f, 1.0f);
        const float dz = random.Range(-1.0f, 1.0f);
        const engine::Quat rotation = random.Rotation();
        engine::SceneObject& copy =
            ComponentExtensions::SpawnCopy(*prototype, position + engine::Vec3(dx, dy, dz), rotation);
        LevelCache::MoveToCache(copy);
        Utils::EventHandler::Send(copy, "OnSpawn");
        if (dropOnlyOnePickup) break;
    }
}

}  // namespace Tarrow
