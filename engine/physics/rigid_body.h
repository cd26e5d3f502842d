// RigidBody: makes its object (and the colliders on it and below it that have
// no nearer body) move under the simulation. A dynamic body writes its pose
// back to its transform after every physics step; a kinematic body follows
// its transform and pushes dynamic ones. Setting the transform of a dynamic
// body teleports it. Angular rates are radians per second (physical rates,
// unlike the degrees used for orientations). Fields changed at run time are
// picked up at the next physics step.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
namespace physics_detail {
struct BodyState;
}

class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1;  // kilograms; 0 or less is refused (logged) and a tiny mass used
    float drag = 0;  // linear damping per second
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = kFreezeNone;  // BodyConstraints flags
    float maxAngularVelocity = 7;        // radians per second
    float sleepThreshold = 0.8f;         // below this speed (m/s) a body may fall asleep; 0 never sleeps
    // Sweeps fast motion so the body stops at what it hits instead of sinking
    // into it (worth it for a player character landing from a jump).
    bool continuousCollision = false;

    void Enabled() override;
    void Disabled() override;
    void Destroyed() override;

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 w);
    // World position of the body (its object's origin, which is its centre of mass).
    Vec3 Position() const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    // Pushes given between two physics steps add up and act at the next step,
    // on the body as it is then: after its mass, gravity and kinematic changes
    // and on top of a velocity set meanwhile, in either order (Velocity() shows
    // them only after that step). A body kinematic at the step drops them; one
    // that leaves the world forgets them.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    // Force at a world point: moves the body and turns it about its centre.
    void AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode = ForceMode::Force);
    // Push away from `center`, strength falling linearly to zero at `radius`;
    // the push point is taken `upwardsModifier` metres below the centre, which
    // lifts the body. Nothing happens outside the radius.
    void AddExplosionForce(float strength, Vec3 center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // Principal axes of the inertia tensor, relative to the body's own axes.
    Quat InertiaTensorRotation() const { return m_inertiaRotation; }
    void SetInertiaTensorRotation(Quat q);
    // Diagonal of the inertia tensor in its principal axes (kg m^2); zero when not simulated.
    Vec3 InertiaTensor() const;
    bool InWorld() const;

    static void Describe(ClassBuilder<RigidBody>& c);

    // Bullet-side state, for the physics folder only.
    physics_detail::BodyState* State() const { return m_state.get(); }

private:
    std::unique_ptr<physics_detail::BodyState> m_state;
    Quat m_inertiaRotation{1, 0, 0, 0};
};

}  // namespace engine
