// The projectile's launch: the copy, its set-up by sub-type and its lifetime.
#include "kit/weapons/projectile.h"

#include "engine/core/class_info.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "kit/effects/hit_effect.h"
#include "kit/utils/audio.h"
#include "kit/utils/component_extensions.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/i_pickup.h"
#include "kit/weapons/shell.h"

namespace Tarrow {

namespace {

// A thrown projectile's launch speed is the set speed give or take this share.
constexpr float kThrowSpread = 0.15f;

}  // namespace

// Run-time state such as hitMask and owner is left out, because the launch sets it on the copy.
void Projectile::Describe(engine::ClassBuilder<Projectile>& c) {
    c.Field("type", &Projectile::type)
        .Field("subType", &Projectile::subType)
        .Field("damage", &Projectile::damage)
        .Field("speed", &Projectile::speed)
        .Field("lifetime", &Projectile::lifetime)
        .Field("explosionObject", &Projectile::explosionObject)
        .Field("decalObject", &Projectile::decalObject)
        .Field("shellObject", &Projectile::shellObject)
        .Field("sound", &Projectile::sound)
        .Field("impactAfterHit", &Projectile::impactAfterHit)
        .Field("noise", &Projectile::noise)
        .Field("resetAngles", &Projectile::resetAngles);
}
ENGINE_REGISTER_CLASS(Projectile);

// The weapon's additions go onto the copy, not the template, so they do not pile up from shot to
// shot: damage 65 with addDamage 10 gives 75 each time. Configure comes last because it may turn
// speed into the launch impulse.
void Projectile::SpawnFromWeapon(const Firearms& weapon) {
    const Projectile* original = weapon.currentSlot().projectileObject.Get();
    const engine::Transform* muzzle = weapon.projectileOuter.Get();
    if (!original || !muzzle) return;
    Projectile& copy = ComponentExtensions::SpawnCopy(*original, muzzle->Position(), muzzle->Rotation());
    copy.hitMask = weapon.hitMask;
    copy.owner = weapon.ownerRef();
    copy.damage += weapon.addDamage;
    copy.speed += weapon.addSpeed;
    copy.Configure();
}

void Projectile::Configure() {
    engine::Transform& self = GetTransform();
    // PhysicsStep moves nextPosition into prevPosition before it casts, so both must hold the
    // launch point for the first segment to start there.
    nextPosition = prevPosition = self.Position();

    if (subType == EProjectileSubType::Arrow) {
        // A flying arrow neither collects nor collides.
        if (engine::Component* pickup = Pickup()) pickup->SetEnabled(false);
        if (auto* collider = GetComponent<engine::Collider>()) collider->SetEnabled(false);
    }
    if (subType == EProjectileSubType::Throw || subType == EProjectileSubType::Rocket) {
        PrepareAudio();
        // The sub-type overrules the template's type, and has to do so before the Ballistic test
        // below: a thrown copy gets the impulse, a rocket does not.
        type = subType == EProjectileSubType::Throw ? EProjectileType::Ballistic : EProjectileType::Simple;
    }
    if (type == EProjectileType::Ballistic) {
        if (auto* body = GetComponent<engine::RigidBody>()) {
            // The body has to leave kinematic mode first, or the impulse would not move it. A
            // speed of 20 draws an impulse between 17 and 23.
            body->isKinematic = false;
            body->useGravity = true;
            const float launch =
                GetRuntime().GetRandom().Range((1 - kThrowSpread) * speed, (1 + kThrowSpread) * speed);
            body->AddForce(self.Forward() * launch, engine::ForceMode::Impulse);
        }
    }
    movement = true;
    StartRoutine(LifeTime());
}

void Projectile::PrepareAudio() {
    engine::AudioSource& source = Utils::Audio::SFXSourceFor(*this);
    m_Audio = &source;
    if (subType != EProjectileSubType::Rocket) return;
    source.pitch = GetRuntime().GetTime().timeScale;
    source.loop = true;
    source.clip = sound;
    source.Play();
    // Wobble returns the rocket to these angles, so they are taken before its first turn.
    defaultAnges = GetTransform().LocalEulerAngles();
}

engine::Routine Projectile::LifeTime() {
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    while (elapsed < lifetime) {
        co_await engine::NextFrame{};
        elapsed += time.frameDelta;
    }
    // IsExplosionObject destroys the projectile itself after a blast, so only one without a
    // template is destroyed here. Sticking does not stop this count: an arrow's time in its target
    // comes out of the same lifetime.
    if (!IsExplosionObject()) GetRuntime().Destroy(GetObject());
}

void Projectile::Disabled() {
    // Physics steps and contacts that still arrive before the object is gone then do nothing.
    movement = false;
    GetRuntime().Destroy(GetObject());
}

engine::Component* Projectile::Pickup() const {
    return FindOn<IPickup>(GetObject()).GetComponent();
}

}  // namespace Tarrow
