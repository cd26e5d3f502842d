/*
 * Blows the pieces of a broken object apart and removes them later. Enabled gathers the colliders,
 * arms the burst and starts the removal routine; the next PhysicsStep then pushes the pieces once.
 * The burst and the removal share m_colliders, so it is filled before either can run.
 */
#include "kit/health/debris.h"

#include "engine/core/runtime.h"
#include "engine/physics/rigid_body.h"
#include "kit/utils/audio.h"
#include "kit/utils/level_cache.h"
#include "kit/utils/scene_walk.h"

namespace Tarrow {

namespace {

// How long the pieces stay without colliders before they go.
constexpr float kRemovalDelay = 0.75f;
// The push's strength per unit of `force`.
constexpr float kForceScale = 1.75f;
// `upwards` is authored in fifteenths of the lift.
constexpr float kUpwardsScale = 15;

// Goes through all components rather than taking the first match, so an object with several
// colliders adds each of them.
void CollectBelow(engine::SceneObject& root, std::vector<engine::Ref<engine::Collider>>& out) {
    ForEachActiveSelfBelow(root, [&out](const engine::SceneObject& object) {
        for (size_t i = 0; i < object.ComponentCount(); ++i)
            if (auto* collider = engine::CastComponent<engine::Collider>(object.ComponentAt(i)))
                out.emplace_back(*collider);
    });
}

}  // namespace

void Debris::Describe(engine::ClassBuilder<Debris>& c) {
    c.Field("lifetime", &Debris::lifetime)
        .Field("radius", &Debris::radius)
        .Field("force", &Debris::force)
        .Field("upwards", &Debris::upwards)
        .Field("crashSound", &Debris::crashSound);
}
ENGINE_REGISTER_CLASS(Debris);

void Debris::Enabled() {
    LevelCache::MoveToCache(GetObject());
    engine::Transform& self = GetTransform();
    Utils::Audio::PlayClipAtPoint(crashSound, self.Position(), 0).SetParent(&self, true);
    CollectColliders();
    m_burstPending = true;
    StartRoutine(RemoveAfterLifetime());
}

void Debris::CollectColliders() {
    // Emptied first, so that enabling again does not list a collider twice and push its body
    // twice.
    m_colliders.clear();
    CollectBelow(GetObject(), m_colliders);
}

void Debris::PhysicsStep() {
    if (!m_burstPending) return;
    // Lowered before the push, which limits it to one physics step per enabling.
    m_burstPending = false;
    Burst();
}

void Debris::Burst() {
    engine::Random& random = GetRuntime().GetRandom();
    const engine::Vec3 center = GetTransform().Position();
    // A body shared by several colliders is pushed once for each of them.
    for (const engine::Ref<engine::Collider>& ref : m_colliders) {
        const engine::Collider* collider = ref.Get();
        engine::RigidBody* body = collider ? collider->AttachedBody() : nullptr;
        // Skips pieces that have gone since Enabled, colliders without a body, and kinematic
        // bodies, which do not respond to forces.
        if (!body || body->isKinematic) continue;
        // One draw sets both the spin on all three axes and the angular drag, so a larger value
        // spins the piece faster and also brakes it harder.
        const float v = random.Value();
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({v, v, v});
        body->angularDrag = v;
        body->SetInertiaTensorRotation(random.Rotation());
        // With force 10 the base is 17.5: a mass of 5 gets 3.5, while a mass of 0.5 counts as 1
        // and gets 17.5. The floor of 1 also rules out a division by zero.
        const float strength = force * kForceScale / (body->mass > 1 ? body->mass : 1);
        body->AddExplosionForce(strength, center, radius, upwards / kUpwardsScale,
                                engine::ForceMode::Impulse);
    }
}

engine::Routine Debris::RemoveAfterLifetime() {
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    // Counts frame time, one delta per pass; a lifetime of 0 or less goes straight on to the
    // removal.
    while (elapsed < lifetime) {
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }
    // With their colliders off, the pieces can sink through the ground during the delay before the
    // object is destroyed.
    for (const engine::Ref<engine::Collider>& ref : m_colliders)
        if (engine::Collider* collider = ref.Get()) collider->SetEnabled(false);
    GetRuntime().Destroy(GetObject(), kRemovalDelay);
}

}  // namespace Tarrow
