// Projectile: a copy of a projectile slot's template, launched from a
// firearm's muzzle along its forward axis, with the firearm's hit mask and
// owner and its added damage and speed. There is no pooling: every shot
// makes its copies and every copy destroys itself at the end of its life.
//
// Each physics step it casts a ray over the segment it travels in that step
// (solid colliders on hitMask only, never its own), so a fast shot cannot
// pass through a thin wall. A hit damages the first damage handler of the hit object on
// behalf of the owner, leaves the surface's hit effect, pushes a loose body
// and ends the flight: the projectile then explodes (with an explosion
// template), sticks in the target (arrows, which become a pick-up there) or
// goes. Simple projectiles move themselves, Ballistic ones are thrown by an
// impulse and moved by the physics; thrown ones (grenades) are found by
// their collisions, bounce with a sound and explode on contact or when
// their lifetime ends; rockets fly straight with a random wobble and a
// looping sound. At the end of its lifetime a projectile explodes or goes.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_types.h"
#include "kit/health/damage/i_character.h"
#include "kit/utils/interface_ref.h"
#include "kit/weapons/weapon_enums.h"

namespace Tarrow {

class Firearms;
class HitEffect;
class Shell;

// When a rocket's wobble is undone: before the next wobble (the rocket shows
// it for a step) or right after the move it turned.
enum class EResetModes : int32_t { UpdateStart = 0, UpdateEnd = 1 };

class Projectile : public engine::Component {
public:
    EProjectileType type = EProjectileType::Simple;
    EProjectileSubType subType = EProjectileSubType::Bullet;
    float damage = 65;
    float speed = 75;    // metres a second
    float lifetime = 2;  // seconds until it explodes or goes by itself
    // An object carrying an IExplosion; when set, every end of the flight is a blast.
    engine::Ref<engine::SceneObject> explosionObject;
    engine::Ref<HitEffect> decalObject;
    engine::Ref<Shell> shellObject;        // the shell shots of this projectile eject; none: no shell
    engine::Ref<engine::AudioClip> sound;  // a rocket's flight loop, a grenade's bounce
    bool impactAfterHit = false;           // a grenade explodes at its first contact
    engine::Vec3 noise{0};                 // a rocket's wobble, degrees per axis
    EResetModes resetAngles = EResetModes::UpdateStart;

    // Run-time state, set at launch.
    bool movement = false;                                 // in flight
    engine::LayerMask hitMask = engine::LayerMask::Of(0);  // copied from the weapon
    InterfaceRef<ICharacter> owner;                        // the shooter, credited with the damage
    engine::RayHit hitInfo;                                // the last hit
    engine::Vec3 nextPosition{0}, prevPosition{0};         // this physics step's segment
    engine::Vec3 defaultAnges{0};                          // a rocket's local angles at launch
    engine::Ref<engine::AudioSource> m_Audio;

    // Launches one copy of the weapon's current slot template at its muzzle.
    static void SpawnFromWeapon(const Firearms& weapon);

    void PhysicsStep() override;
    void CollisionStart(const engine::Collision& collision) override;
    // A projectile taken out of the hierarchy (its target deactivated, say) goes at once.
    void Disabled() override;

    static void Describe(engine::ClassBuilder<Projectile>& c);

private:
    // Readies a fresh copy for its flight and starts its lifetime.
    void Configure();
    void PrepareAudio();
    // The ray over this step's segment; true with a hit in hitInfo.
    bool CastSegment(engine::Vec3 direction, float length);
    void Impact();
    // Sticks an arrow in what it hit, as a pick-up; false (and the arrow gone) without a collider.
    void StickArrow();
    void PushHitBody() const;
    // A blast 1 m back along the flight from its end; false without an explosion template.
    bool IsExplosionObject();
    void Wobble(float step);
    engine::Routine LifeTime();
    // The component on the projectile's object that is its pick-up, or null.
    engine::Component* Pickup() const;
};

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EResetModes> {
    using E = Tarrow::EResetModes;
    static constexpr std::array<std::pair<E, const char*>, 2> values{
        {{E::UpdateStart, "UpdateStart"}, {E::UpdateEnd, "UpdateEnd"}}};
};

}  // namespace engine
