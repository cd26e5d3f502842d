/*
 * Swings a weapon whose strike is a sphere cast made in the last firing stage. StartShooting drops
 * the pull or passes it to the base, and FinalStageShooting turns the first solid thing met into
 * damage, a hit effect and a push. A miss, or a weapon without a muzzle point or physics service,
 * goes on to the base's last stage alone.
 */
#include "kit/weapons/melee.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/i_damage_handler.h"
#include "kit/weaponview/first_person_weapon_sway.h"

namespace Tarrow {

namespace {

// How much of hitForce reaches a body of mass 1.
constexpr float kPushScale = 1.75f;
// Lighter bodies are pushed as if they weighed this much.
constexpr float kMassFloor = 1;

}  // namespace

void Melee::Describe(engine::ClassBuilder<Melee>& c) {
    c.Inherit<WeaponBase>();
    c.Field("damage", &Melee::damage)
        .Field("hitForce", &Melee::hitForce)
        .Field("swayRange", &Melee::swayRange, engine::FieldRule::AtLeast(0))
        .Field("swayRadius", &Melee::swayRadius, engine::FieldRule::AtLeast(0))
        .Field("hitEffect", &Melee::hitEffect);
}
ENGINE_REGISTER_CLASS(Melee);

void Melee::Started() {
    WeaponBase::Started();
    if (ownerIsPlayer()) SetFiringMode(EFiringMode::Single);
}

void Melee::StartShooting() {
    if (ownerIsPlayer()) {
        // A pull during a clip is dropped, not kept for later.
        if (FirstPersonWeaponSway::isPlaying()) return;
    } else if (const ICharacter* character = owner(); !character || !character->isNPC()) {
        return;
    }
    WeaponBase::StartShooting();
}

void Melee::FinalStageShooting() {
    engine::Transform* outer = projectileOuter.Get();
    engine::PhysicsWorld* physics = GetRuntime().FindService<engine::PhysicsWorld>();
    engine::RayHit hit;
    if (!outer || !physics ||
        !physics->SphereCast(outer->Position(), swayRadius, outer->Forward(), hit, swayRange, hitMask.bits)) {
        WeaponBase::FinalStageShooting();
        return;
    }
    if (hit.isTrigger) return;
    // A collider whose object has no handler takes no damage but still shows the effect and can be
    // pushed.
    if (IDamageHandler* handler =
            hit.collider ? hit.collider->GetObject().GetComponent<IDamageHandler>() : nullptr)
        handler->TakeDamage(
            std::make_shared<DamageInfo>(damage, &outer->Root(), owner(), EDamageType::Melee));
    HitEffect::SpawnHitEffect(hitEffect, hit, false);
    if (engine::RigidBody* body = hit.body; body && !body->isKinematic) {
        // Heavier bodies get less: with hitForce 50 the impulse is 87.5 at mass 1 and 17.5 at mass
        // 5. At mass 0.2 it is still 87.5, where dividing by the real mass would give 437.5.
        const float mass = body->mass > kMassFloor ? body->mass : kMassFloor;
        body->AddForce(outer->Forward() * (hitForce * kPushScale / mass), engine::ForceMode::Impulse);
    }
    WeaponBase::FinalStageShooting();
}

}  // namespace Tarrow
