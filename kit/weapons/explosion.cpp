/*
 * Sets off a blast once, either when an owner has been assigned and the next Frame sees it, or
 * through StartExplode, at once or after a delay. All ways meet in Explode, which spawns the
 * fragments, gathers the colliders in the radius and hands each to Strike for the sight test,
 * damage and push. PlaySoundAndParticles then tells how long the object must stay for its effects,
 * and the object is parked under the level cache until that time is over.
 */
#include "kit/weapons/explosion.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/particle_system.h"
#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/i_character.h"
#include "kit/health/damage/i_damage_handler.h"
#include "kit/utils/audio.h"
#include "kit/utils/component_extensions.h"
#include "kit/utils/level_cache.h"
#include "kit/weaponview/player_camera.h"

namespace Tarrow {

namespace {

// How much of `force` reaches a body of mass 1 at the centre.
constexpr float kPushScale = 1.75f;
// Lighter bodies are pushed as if they weighed this much, so a pebble does not fly off.
constexpr float kMassFloor = 1;
// How long a hit at the centre shakes the player's camera.
constexpr float kShakeSeconds = 0.5f;

}  // namespace

// The event strings are what senders pass to EventHandler::Send, which matches by name and
// argument count: one for SetOwner, two for SetOwnerAndHitMask. A sender using another name or
// count is passed over without a message.
void Explosion::Describe(engine::ClassBuilder<Explosion>& c) {
    c.Field("hitMask", &Explosion::hitMask)
        .Field("damage", &Explosion::damage)
        .Field("radius", &Explosion::radius, engine::FieldRule::Above(0))
        .Field("force", &Explosion::force)
        .Field("upwardsModifier", &Explosion::upwardsModifier)
        .Field("fragments", &Explosion::fragments)
        .Field("explosionSounds", &Explosion::explosionSounds)
        .Event("SetOwner", &Explosion::SetOwner)
        .Event("SetOwnerAndHitMask", &Explosion::SetOwnerAndHitMask);
}
ENGINE_REGISTER_CLASS(Explosion);

void Explosion::Created() {
    // A template saved disabled still waits for its owner.
    if (!IsEnabled()) SetEnabled(true);
}

// Polls until an owner is there, then disables the behaviour so that the polling ends.
void Explosion::Frame() {
    ICharacter* by = owner.Get();
    if (!by) return;
    SetEnabled(false);
    Explode(by);
}

// A null owner, or one that is no component, leaves the reference empty, and Frame goes on
// waiting.
void Explosion::SetOwner(ICharacter* by) {
    owner = InterfaceRef<ICharacter>::Of(by);
}

void Explosion::SetOwnerAndHitMask(ICharacter* by, engine::LayerMask mask) {
    SetOwner(by);
    hitMask = mask;
}

void Explosion::StartExplode() {
    Explode(nullptr);
}

void Explosion::StartExplode(ICharacter* by) {
    Explode(by);
}

void Explosion::StartExplode(ICharacter* by, float delay) {
    // The owner is held by reference across the wait. If it is gone by then, the blast still
    // happens, with no one named as its cause.
    StartRoutine(ExplodeAfter(std::max(0.0f, delay), InterfaceRef<ICharacter>::Of(by)));
}

void Explosion::StartExplode(float delay) {
    StartExplode(nullptr, delay);
}

engine::Routine Explosion::ExplodeAfter(float delay, InterfaceRef<ICharacter> by) {
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    // Adds up whole frames: at 0.02 s each, a delay of 0.05 ends on the third frame, at 0.06. A
    // delay of 0 skips the loop and waits for no frame.
    while (elapsed < delay) {
        co_await engine::NextFrame{};
        elapsed += time.frameDelta;
    }
    Explode(by.Get());
}

void Explosion::Explode(ICharacter* by) {
    if (exploded) return;
    // Set before any damage is dealt, so a handler that triggers this explosion again, or a
    // delayed start that comes due later, returns at the check above.
    exploded = true;
    engine::Runtime& runtime = GetRuntime();
    const engine::Transform& self = GetTransform();
    const engine::Vec3 centre = self.Position();

    if (const engine::SceneObject* templateObject = fragments.Get())
        ComponentExtensions::SpawnCopy(*templateObject, centre, self.Rotation());

    // Strike divides by radius, so a zero, negative, infinite or NaN radius reaches no target.
    // Fragments, sound and the final destruction do not depend on it.
    if (radius > 0 && std::isfinite(radius)) {
        runtime.GetService<engine::PhysicsWorld>().OverlapSphere(centre, radius, m_found, hitMask.bits);
        // One record for the whole blast: every handler it reaches keeps this same one.
        const auto record = std::make_shared<DamageInfo>();
        for (engine::Collider* target : m_found)
            if (target && &target->GetObject() != &GetObject() && !target->isTrigger)
                Strike(*target, record, by);
    } else {
        runtime.GetLog().Warning("Explosion radius is not above 0! Warning in: " + GetObject().Name());
    }

    const float life = PlaySoundAndParticles();
    // Detached from its former parent, so that the parent's destruction does not cut the effects
    // short.
    LevelCache::MoveToCache(GetObject());
    runtime.Destroy(GetObject(), life);
}

// Tests sight with a single ray towards the middle of the target's bounds. The ray uses hitMask
// too, so only colliders on those layers can shield a target.
void Explosion::Strike(engine::Collider& target, const std::shared_ptr<DamageInfo>& record, ICharacter* by) {
    const engine::Vec3 centre = GetTransform().Position();
    const engine::Vec3 towards = target.GetBounds().center - centre;
    const float length = glm::length(towards);
    // A target centred on the blast gives the sight ray no direction: nothing is seen.
    if (!(length > 0)) return;
    engine::RayHit sight;
    if (!GetRuntime().GetService<engine::PhysicsWorld>().RayCast(centre, towards / length, sight, radius,
                                                                 hitMask.bits) ||
        sight.collider != &target)
        return;  // shielded

    // Falls from 1 at the centre to 0 at the radius, measured to the point the ray hit: a hit at
    // 2.5 with radius 10 gives 0.75, so a damage of 80 becomes 60.
    const float k = (100.0f - (sight.distance / radius) * 100.0f) / 100.0f;
    if (IDamageHandler* handler = target.GetObject().GetComponent<IDamageHandler>()) {
        // Refilled right before each TakeDamage, because the record is shared and k differs
        // between targets.
        record->SetInfo(k * damage, &GetTransform(), by, EDamageType::Explosion);
        handler->TakeDamage(record);
        if (handler->isPlayer()) PlayerCamera::Shake(k * kShakeSeconds, k);
    }
    if (engine::RigidBody* body = target.AttachedBody(); body && !body->isKinematic) {
        // With k 0.75 and force 10, a body of mass 5 gets 2.625, while one of mass 0.2 counts as 1
        // and gets 13.125.
        const float mass = body->mass > kMassFloor ? body->mass : kMassFloor;
        body->AddExplosionForce(k * kPushScale * force / mass, centre, radius, upwardsModifier,
                                engine::ForceMode::Impulse);
    }
}

// Returns how many seconds this object must still exist. A 2 s clip on its own source with a
// particle lifetime of 3 gives 3; with neither, the result is 0.
float Explosion::PlaySoundAndParticles() {
    float life = 0;
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) {
        Utils::Audio::SetupForSFX(*source);
        const engine::Ref<engine::AudioClip> clip = Utils::Audio::GetRandomClip(explosionSounds);
        if (const engine::AudioClip* c = clip.Get()) {
            source->PlayOnce(clip);
            life = c->length;
        }
    } else {
        // This sound plays on an object of its own, so it adds nothing to life.
        Utils::Audio::PlayClipAtPoint(Utils::Audio::GetRandomClip(explosionSounds), GetTransform().Position(),
                                      0);
    }
    if (engine::ParticleSystem* particles = GetComponent<engine::ParticleSystem>()) {
        particles->looping = false;
        particles->playOnCreation = false;
        particles->Play();
        life = std::max(life, particles->startLifetime);
    }
    return life;
}

}  // namespace Tarrow
