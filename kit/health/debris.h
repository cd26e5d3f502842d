// Debris: a broken object's flying pieces. The component sits on a template
// of several physics bodies; whenever a copy becomes active it moves under
// the level-cache root, plays its crash sound, blows its pieces apart from
// its own centre (lighter pieces fly further: the push is divided by a mass
// above 1), lets them lie for `lifetime` seconds, then turns their colliders
// off and goes 0.75 s later. Deactivating it stops the count; activating it
// again runs the whole burst again.
//
// The pieces below it join the physics world only once the whole copy is
// active, after its own enable step, so the push is given in the first
// physics step after that, before any simulation has moved them.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"

namespace Tarrow {

class Debris : public engine::Component {
public:
    // Scene data keeps these within the ranges given; the code does not clamp.
    float lifetime = 7;  // 2 .. 10 seconds the pieces stay
    float radius = 4;    // 1 .. 5 metres the push reaches
    float force = 2;     // 0.1 .. 5, the push's base strength
    float upwards = 5;   // 2 .. 35, the lift, divided by 15 before use
    engine::Ref<engine::AudioClip> crashSound;

    // Parks itself in the level cache, plays the crash and starts the count.
    void Enabled() override;
    // Gives the pieces their push, once per activation.
    void PhysicsStep() override;

    static void Describe(engine::ClassBuilder<Debris>& c);

private:
    // The colliders of its object and its active descendants, also those
    // whose activation is still under way.
    void CollectColliders();
    void Burst();
    // Waits `lifetime`, turns the colliders off and has the object destroyed.
    engine::Routine RemoveAfterLifetime();

    std::vector<engine::Ref<engine::Collider>> m_colliders;
    bool m_burstPending = false;
};

}  // namespace Tarrow
