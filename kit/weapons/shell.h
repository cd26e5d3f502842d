// Shell: a spent cartridge thrown out of a firearm's ejection port, one per
// shot whose projectile template names a shell. It flies off spinning,
// clinks on every hard contact, and after its lifetime loses its collider
// (it sinks through the floor) and goes 0.32 s later. Shells live under the
// level cache. The template carries a sound source, a rigid body and a
// collider.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"

namespace Tarrow {

class Firearms;

class Shell : public engine::Component {
public:
    float lifetime = 5;
    engine::Ref<engine::AudioClip> hitSFX;

    engine::Ref<engine::AudioSource> m_Audio;
    engine::Ref<engine::RigidBody> m_Rigidbody;

    // Ejects one copy of the current slot projectile's shell at the weapon's shellOuter.
    static void SpawnFromWeapon(const Firearms& weapon);

    void CollisionStart(const engine::Collision& collision) override;

    static void Describe(engine::ClassBuilder<Shell>& c);

private:
    void Configure(engine::Vec3 outForce);
    // A spin in the body's own axes from a random rotation, either way round.
    void AddRandomTorque(float strength);
    engine::Routine LifeTime();
};

}  // namespace Tarrow
