#include "engine/physics/body_pushes.h"

namespace engine::physics_detail {

namespace {

// One of the four buckets of a kind, by mode.
btVector3& Bucket(ForceMode mode, btVector3& force, btVector3& acceleration, btVector3& impulse,
                  btVector3& velocityChange) {
    switch (mode) {
        case ForceMode::Force:
            return force;
        case ForceMode::Acceleration:
            return acceleration;
        case ForceMode::Impulse:
            return impulse;
        case ForceMode::VelocityChange:
            break;
    }
    return velocityChange;
}

bool IsZero(const btVector3& v) {
    return v.x() == 0 && v.y() == 0 && v.z() == 0;
}

// The world inertia tensor (kg m^2) on the given principal axes; an axis of
// infinite inertia (inverse 0) stays at 0, so that it takes no torque.
btMatrix3x3 WorldInertia(const btRigidBody& rb, const btMatrix3x3& axes) {
    const btVector3 inv = rb.getInvInertiaDiagLocal();
    auto invert = [](btScalar v) { return v > 0 ? 1 / v : btScalar(0); };
    return axes.scaled(btVector3(invert(inv.x()), invert(inv.y()), invert(inv.z()))) * axes.transpose();
}

}  // namespace

void Pushes::AddLinear(ForceMode mode, const btVector3& v) {
    Bucket(mode, force, acceleration, impulse, velocityChange) += v;
    any = true;
}

void Pushes::AddAngular(ForceMode mode, const btVector3& v) {
    Bucket(mode, torque, angularAcceleration, torqueImpulse, angularVelocityChange) += v;
    any = true;
}

void Pushes::AddAtArm(ForceMode mode, const btVector3& v, const btVector3& arm) {
    AddLinear(mode, v);
    Bucket(mode, torque, torquePerMass, torqueImpulse, torqueImpulsePerMass) += arm.cross(v);
}

void Pushes::ApplyTo(btRigidBody& rb, const btMatrix3x3& inertiaAxes) {
    if (!any) return;
    const btScalar mass = rb.getInvMass() > 0 ? 1 / rb.getInvMass() : btScalar(0);
    btVector3 stepTorque = torque + torquePerMass * mass;
    if (!IsZero(angularAcceleration)) stepTorque += WorldInertia(rb, inertiaAxes) * angularAcceleration;
    // Forces act through the step's integration; Bullet clears them after it.
    rb.applyCentralForce(force + acceleration * mass);
    rb.applyTorque(stepTorque);
    rb.setLinearVelocity(rb.getLinearVelocity() + velocityChange * rb.getLinearFactor());
    rb.applyCentralImpulse(impulse);
    rb.setAngularVelocity(rb.getAngularVelocity() + angularVelocityChange * rb.getAngularFactor());
    rb.applyTorqueImpulse(torqueImpulse + torqueImpulsePerMass * mass);
    rb.activate(true);
    Clear();
}

}  // namespace engine::physics_detail
