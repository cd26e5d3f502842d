// DeathSpawn: what a Health leaves where it died, taken at the death so that
// it can be made later, when the body may already have gone. Death objects
// (explosions, debris) are copied in list order at the death position with
// a random turn and told "SetOwner" (the character credited with the last
// damage, or none) and "OnSpawn"; drops (pick-ups) are copied within 1 m
// sideways and up to 1 m above it and told "OnSpawn" (each decides itself
// whether it stays). Every copy is parked under the level-cache root.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/math/types.h"
#include "kit/health/damage/damage_info.h"

namespace Tarrow {

struct DeathSpawn {
    std::vector<engine::Ref<engine::SceneObject>> deathObjects;
    std::vector<engine::Ref<engine::SceneObject>> deathDrops;
    bool dropOnlyOnePickup = false;  // only the first non-empty drop is tried
    engine::Vec3 position{0, 0, 0};

    // Makes the copies in the running runtime; lastDamage is read now.
    void Run(const DamageInfo* lastDamage) const;
};

}  // namespace Tarrow
