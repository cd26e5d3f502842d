// PhysicsWorld: the physics service. It keeps a Bullet world in step with the
// scene's colliders, bodies and controllers, advances it once per physics
// step (Simulate, after the components' PhysicsStep calls) and then reports
// trigger and collision changes to the components of the objects involved.
// Contacts are buffered during the step and dispatched after it. A trigger
// reports its stay in every step of overlap, the step of enter included
// (after the enter).
//
// Layers 0..31 come from the objects; the collision matrix says which layer
// pairs collide. Queries take a layer mask (by default every layer but the
// ignore-ray-cast layer) and a trigger choice (by default triggersInQueries).
// Bad query input (non-finite values, zero direction, negative radius) logs
// one warning and reports no hit.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/physics/physics_types.h"

class btDiscreteDynamicsWorld;

namespace engine {

class Runtime;
class Collider;
class RigidBody;
class CharacterController;

class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(Runtime& runtime);
    ~PhysicsWorld() override;

    void Simulate(float fixedDelta) override;

    void SetGravity(Vec3 g);
    Vec3 Gravity() const { return m_gravity; }

    // Whether objects on layers a and b collide (both orders); all pairs do at first.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The project setting: whether queries hit trigger colliders by default.
    bool triggersInQueries = true;

    static constexpr float kMaxQueryDistance = 1e6f;
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The casts pass over the colliders on `ignoreBelow` and below it, when
    // given: a caller's own, which a cast from inside it would meet first.

    // Closest hit along the ray; false (hit untouched) when nothing is hit.
    bool RayCast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance = kInfinity,
                 uint32_t layerMask = kDefaultQueryLayers,
                 TriggerQuery triggers = TriggerQuery::UseProjectSetting,
                 const Transform* ignoreBelow = nullptr);
    // Every hit along the ray, nearest first, written over `hits`; returns their number.
    int RayCastAll(Vec3 origin, Vec3 direction, std::vector<RayHit>& hits, float maxDistance = kInfinity,
                   uint32_t layerMask = kDefaultQueryLayers,
                   TriggerQuery triggers = TriggerQuery::UseProjectSetting,
                   const Transform* ignoreBelow = nullptr);
    // First hit of a sphere of `radius` swept from origin along direction.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance = kInfinity,
                    uint32_t layerMask = kDefaultQueryLayers,
                    TriggerQuery triggers = TriggerQuery::UseProjectSetting,
                    const Transform* ignoreBelow = nullptr);
    // Every collider whose volume overlaps the sphere, written over `found`; returns their number.
    int OverlapSphere(Vec3 center, float radius, std::vector<Collider*>& found,
                      uint32_t layerMask = kAllLayers,
                      TriggerQuery triggers = TriggerQuery::UseProjectSetting);

    // The Bullet world, for benchmarks that compare against it.
    btDiscreteDynamicsWorld& NativeWorld();

    // --- Called by the physics components.
    void AddCollider(Collider& c);
    // Colliders that were enabled since the last step or query join the world now.
    void Flush();
    void RemoveCollider(Collider& c);
    void AddBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    uint32_t MoveController(CharacterController& cc, Vec3 displacement);
    Runtime& GetRuntime() const { return m_runtime; }

    struct Impl;

private:
    Runtime& m_runtime;
    Vec3 m_gravity{0, -9.81f, 0};
    std::unique_ptr<Impl> m_impl;
};

}  // namespace engine
