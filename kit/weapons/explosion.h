// Explosion: the kit's blast, on an explosion template (a grenade's or a
// rocket's blast, a barrel's, a death object). Going off, it makes its
// fragments, hands one shared damage record to every damage handler in its
// radius that it can see (damage falling linearly from the centre to the
// edge), pushes the loose bodies it sees away, shakes the player's camera
// when the player is hit, plays its sound and particles, and parks itself
// under the level cache until they have finished.
//
// It goes off once: through StartExplode, or on the first frame after it
// has been given an owner (the named event "SetOwner", which a death spawn
// sends to the objects it creates). Deactivating it during a delay drops
// the delay.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/layer_mask.h"
#include "engine/core/scene_object.h"
#include "kit/utils/interface_ref.h"
#include "kit/weapons/i_explosion.h"

namespace engine {
class Collider;
}

namespace Tarrow {

class DamageInfo;

class Explosion : public engine::Component, public IExplosion {
public:
    engine::LayerMask hitMask = engine::LayerMask::Of(0);         // found and seen through
    float damage = 50;                                            // at the centre
    float radius = 7;                                             // metres
    float force = 100;                                            // push strength
    float upwardsModifier = 0.28f;                                // lift of the push
    engine::Ref<engine::SceneObject> fragments;                   // a template copied at the blast
    std::vector<engine::Ref<engine::AudioClip>> explosionSounds;  // one is chosen at random
    InterfaceRef<ICharacter> owner;                               // credited with the damage
    bool exploded = false;

    void SetHitMask(engine::LayerMask mask) override { hitMask = mask; }
    void StartExplode() override;
    void StartExplode(ICharacter* by) override;
    void StartExplode(ICharacter* by, float delay) override;
    void StartExplode(float delay) override;

    void Created() override;
    // Goes off with its owner once it has one (then stops taking frames).
    void Frame() override;

    static void Describe(engine::ClassBuilder<Explosion>& c);

private:
    // Reached by name: the character is passed as an ICharacter*.
    void SetOwner(ICharacter* by);
    void SetOwnerAndHitMask(ICharacter* by, engine::LayerMask mask);

    engine::Routine ExplodeAfter(float delay, InterfaceRef<ICharacter> by);
    void Explode(ICharacter* by);
    // Damages, pushes and shakes for one found collider, when the blast sees it.
    void Strike(engine::Collider& target, const std::shared_ptr<DamageInfo>& record, ICharacter* by);
    // Plays the blast's sound and particles; how long they last.
    float PlaySoundAndParticles();

    std::vector<engine::Collider*> m_found;  // the overlap search's answer, kept for the next blast
};

}  // namespace Tarrow
