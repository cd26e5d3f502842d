// Pushes a body is given between two physics steps (forces, impulses,
// velocity changes, torques), summed by kind and applied right before the
// next step. Kept apart from the body until then, they act on the body as the
// step sees it: its mass, gravity and kinematic setting as changed in the
// same frame, and on top of a velocity set in the same frame, whichever came
// first. A body that is kinematic at the step drops them.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_types.h"

namespace engine::physics_detail {

struct Pushes {
    btVector3 force{0, 0, 0};                  // newtons, over the step
    btVector3 acceleration{0, 0, 0};           // m/s^2, over the step
    btVector3 impulse{0, 0, 0};                // newton-seconds
    btVector3 velocityChange{0, 0, 0};         // m/s
    btVector3 torque{0, 0, 0};                 // newton-metres, over the step
    btVector3 angularAcceleration{0, 0, 0};    // rad/s^2, over the step
    btVector3 torqueImpulse{0, 0, 0};          // newton-metre-seconds
    btVector3 angularVelocityChange{0, 0, 0};  // rad/s
    // The turn of a mass-independent push at a point: its torque per kilogram
    // of the body's mass at the step.
    btVector3 torquePerMass{0, 0, 0};         // over the step
    btVector3 torqueImpulsePerMass{0, 0, 0};  // at once
    bool any = false;

    void AddLinear(ForceMode mode, const btVector3& v);
    void AddAngular(ForceMode mode, const btVector3& v);
    // A push at `arm` from the centre of mass: moves the body and turns it.
    void AddAtArm(ForceMode mode, const btVector3& v, const btVector3& arm);

    // Hands them to the body for its next step (waking it) and forgets them.
    // `inertiaAxes` are the world directions of the inertia's principal axes.
    void ApplyTo(btRigidBody& rb, const btMatrix3x3& inertiaAxes);
    void Clear() { *this = Pushes{}; }
};

}  // namespace engine::physics_detail
