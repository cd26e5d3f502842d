/*
 * Spins the pick-up and, on contact with the player, records the bomb as taken and strips away
 * what can be seen or hit. The object itself stays active, so its flag remains there for Blast to
 * read.
 */
#include "game/objective/gun_rotate.h"

#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/renderer.h"

ENGINE_REGISTER_CLASS(GunRotate);

void GunRotate::Describe(engine::ClassBuilder<GunRotate>& c) {
    c.Field("particleClone", &GunRotate::particleClone);
    c.Field("Particle", &GunRotate::Particle);
    c.Field("GunBody", &GunRotate::GunBody);
    c.Field("GunBody1", &GunRotate::GunBody1);
    c.Field("GunBody2", &GunRotate::GunBody2);
    c.Field("bomb", &GunRotate::bomb);
}

void GunRotate::Started() {
    // The copy is placed once at the starting position, unrotated, and its reference is kept so
    // that the touch can destroy it.
    particleClone = GetRuntime().Copy(*Particle, GetTransform().Position(), engine::IdentityRotation());
}

// A step per frame, not per second: the turn rate follows the frame rate.
void GunRotate::Frame() {
    // At 60 frames per second a full turn takes 6 seconds; at 30 it takes 12.
    GetTransform().Rotate(engine::Vec3(0, 1, 0), engine::Space::Self);
}

void GunRotate::CollisionStart(const engine::Collision& collision) {
    if (!collision.transform->GetObject().HasTag("Player")) return;
    bomb = true;
    GetRuntime().Destroy(particleClone);
    // With the box collider off, the player can walk through.
    engine::Require(GetComponent<engine::BoxCollider>(), "BoxCollider").SetEnabled(false);
    for (const auto* body : {&GunBody, &GunBody1, &GunBody2})
        engine::Require((*body)->GetComponent<engine::Renderer>(), "Renderer").SetEnabled(false);
}
