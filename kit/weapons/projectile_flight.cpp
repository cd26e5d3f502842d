// The projectile's flight: the segment ray cast of each physics step, the
// impact, the blast at an end of the flight and a grenade's contacts.
#include <memory>

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kit/effects/hit_effect.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/i_damage_handler.h"
#include "kit/utils/component_extensions.h"
#include "kit/weapons/i_explosion.h"
#include "kit/weapons/projectile.h"

namespace Tarrow {

namespace {

// A hit pushes a loose body by damage squared over this, over its mass.
constexpr float kPushDivisor = 50;
// Lighter bodies are pushed as if they weighed this much.
constexpr float kMassFloor = 1;
// How far back along its flight a projectile's blast goes off, so that it is not inside the wall.
constexpr float kBlastSetBack = 1;
// A grenade's contact slower than this makes no sound.
constexpr float kBounceSoundSpeed = 0.5f;
// A rocket turns by this share of its noise each step, one way or the other.
constexpr float kWobbleShare = 4;

}  // namespace

void Projectile::PhysicsStep() {
    if (!movement) return;
    engine::Transform& self = GetTransform();
    const float step = GetRuntime().GetTime().fixedDelta;
    prevPosition = nextPosition;
    if (subType == EProjectileSubType::Throw) {
        // Moved by the physics and found by its collisions.
        nextPosition = self.Position();
        return;
    }
    const bool movedByItself = type == EProjectileType::Simple && subType != EProjectileSubType::Rocket;
    nextPosition = movedByItself ? prevPosition + self.Forward() * speed * step : self.Position();

    const engine::Vec3 segment = nextPosition - prevPosition;
    const float length = glm::length(segment);
    if (length > 0 && CastSegment(segment / length, length)) {
        Impact();
        return;
    }
    if (type == EProjectileType::Ballistic) return;
    if (subType == EProjectileSubType::Rocket) {
        Wobble(step);
        return;
    }
    self.SetPosition(nextPosition);
}

bool Projectile::CastSegment(engine::Vec3 direction, float length) {
    engine::PhysicsWorld& world = GetRuntime().GetService<engine::PhysicsWorld>();
    // Its own colliders never stop it (a rocket's segment ends inside its own): the nearest other hit counts.
    return world.RayCast(prevPosition, direction, hitInfo, length, hitMask.bits, engine::TriggerQuery::Ignore,
                         &GetTransform());
}

// The ray found this step's segment behind the rocket; the move made here is checked in the next step.
void Projectile::Wobble(float step) {
    engine::Transform& self = GetTransform();
    if (resetAngles == EResetModes::UpdateStart) self.SetLocalEulerAngles(defaultAnges);
    const float way = GetRuntime().GetRandom().Value() <= 0.5f ? -kWobbleShare : kWobbleShare;
    self.Rotate(noise / way, engine::Space::Self);
    self.SetPosition(self.Position() + self.Forward() * speed * step);
    if (resetAngles == EResetModes::UpdateEnd) self.SetLocalEulerAngles(defaultAnges);
}

void Projectile::Impact() {
    movement = false;
    nextPosition = hitInfo.point;
    if (IsExplosionObject()) return;
    engine::Transform& self = GetTransform();
    self.SetPosition(hitInfo.point);

    bool showHitTexture = subType == EProjectileSubType::Bullet;
    if (IDamageHandler* handler = hitInfo.collider->GetObject().GetComponent<IDamageHandler>()) {
        handler->TakeDamage(std::make_shared<DamageInfo>(damage, &self, owner.Get(), EDamageType::Impact));
        // Characters bleed through their own effects; other damageable things show the hole.
        showHitTexture = !handler->isPlayer() && !handler->isNPC();
    }
    HitEffect::SpawnHitEffect(decalObject, hitInfo, showHitTexture);
    PushHitBody();

    if (subType == EProjectileSubType::Arrow)
        StickArrow();
    else
        GetRuntime().Destroy(GetObject());
}

void Projectile::PushHitBody() const {
    engine::RigidBody* body = hitInfo.collider->AttachedBody();
    if (!body || body->isKinematic) return;
    const float mass = body->mass > kMassFloor ? body->mass : kMassFloor;
    body->AddForce(GetTransform().Forward() * (damage * damage / kPushDivisor / mass),
                   engine::ForceMode::Impulse);
}

void Projectile::StickArrow() {
    auto* collider = GetComponent<engine::Collider>();
    if (!collider) {
        GetRuntime().GetLog().Warning(
            "Collider is not found! Projectile(Arrow) has been destroyed! Warning in " + GetObject().Name());
        GetRuntime().Destroy(GetObject());
        return;
    }
    collider->SetEnabled(true);
    if (type == EProjectileType::Ballistic) {
        if (engine::RigidBody* body = collider->AttachedBody()) {
            body->SetVelocity(engine::Vec3(0));
            body->useGravity = false;
            body->isKinematic = true;
            body->Sleep();
        }
    }
    if (engine::Component* pickup = Pickup()) pickup->SetEnabled(true);
    GetTransform().SetParent(hitInfo.transform, true);
}

bool Projectile::IsExplosionObject() {
    const engine::SceneObject* blastTemplate = explosionObject.Get();
    if (!blastTemplate) return false;
    movement = false;
    engine::Transform& self = GetTransform();
    self.SetPosition(nextPosition - self.Forward() * kBlastSetBack);
    engine::SceneObject& blast =
        ComponentExtensions::SpawnCopy(*blastTemplate, self.Position(), GetRuntime().GetRandom().Rotation());
    if (IExplosion* explosion = blast.GetComponent<IExplosion>()) {
        explosion->SetHitMask(hitMask);
        explosion->StartExplode(owner.Get());
    }
    GetRuntime().Destroy(GetObject());
    return true;
}

void Projectile::CollisionStart(const engine::Collision& collision) {
    // A blast already went off for it; the object goes at the end of the frame.
    if (subType != EProjectileSubType::Throw || !movement) return;
    if (impactAfterHit) {
        IsExplosionObject();
        return;
    }
    engine::AudioSource* source = m_Audio.Get();
    if (source && collision.RelativeSpeed() > kBounceSoundSpeed) {
        source->pitch = GetRuntime().GetTime().timeScale;
        source->PlayOnce(sound);
    }
}

}  // namespace Tarrow
