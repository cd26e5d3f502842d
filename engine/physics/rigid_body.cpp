#include "engine/physics/rigid_body.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics/bullet_internal.h"
#include "engine/physics/physics_world.h"

namespace engine {

using physics_detail::BodyState;

RigidBody::RigidBody() : m_state(std::make_unique<BodyState>()) {}
RigidBody::~RigidBody() = default;

void RigidBody::Enabled() {
    GetRuntime().GetService<PhysicsWorld>().AddBody(*this);
}
void RigidBody::Disabled() {
    if (auto* w = GetRuntime().FindService<PhysicsWorld>()) w->RemoveBody(*this);
}
void RigidBody::Destroyed() {
    Disabled();
}

bool RigidBody::InWorld() const {
    return m_state->inWorld;
}

namespace {

btRigidBody* Live(const RigidBody& b) {
    return b.InWorld() ? b.State()->rb.get() : nullptr;
}

// Dynamic bodies only: forces on kinematic or absent bodies have no effect.
btRigidBody* Pushable(const RigidBody& b) {
    btRigidBody* rb = Live(b);
    return rb && !b.isKinematic ? rb : nullptr;
}

bool CheckFinite(const RigidBody& b, Vec3 v, const char* what) {
    if (Finite(v)) return true;
    b.GetRuntime().GetLog().Warning(std::string("RigidBody::") + what + " on '" + b.GetObject().Name() +
                                    "': non-finite value ignored");
    return false;
}

float MassOf(const btRigidBody& rb) {
    return rb.getInvMass() > 0 ? 1.0f / rb.getInvMass() : 0.0f;
}

}  // namespace

Vec3 RigidBody::Velocity() const {
    const btRigidBody* rb = Live(*this);
    return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0);
}

void RigidBody::SetVelocity(Vec3 v) {
    if (!CheckFinite(*this, v, "SetVelocity")) return;
    if (btRigidBody* rb = Pushable(*this)) {
        rb->setLinearVelocity(ToBt(v) * rb->getLinearFactor());
        if (v != Vec3(0)) rb->activate(true);
    }
}

Vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* rb = Live(*this);
    return rb ? FromBt(rb->getAngularVelocity()) : Vec3(0);
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (!CheckFinite(*this, w, "SetAngularVelocity")) return;
    if (btRigidBody* rb = Pushable(*this)) {
        const float len = glm::length(w);
        const float maxW = std::max(0.0f, maxAngularVelocity);
        if (len > maxW) w *= maxW / len;
        rb->setAngularVelocity(ToBt(w) * rb->getAngularFactor());
        if (w != Vec3(0)) rb->activate(true);
    }
}

Vec3 RigidBody::Position() const {
    const btRigidBody* rb = Live(*this);
    return rb ? FromBt(rb->getWorldTransform().getOrigin()) : GetTransform().Position();
}

void RigidBody::Sleep() {
    if (btRigidBody* rb = Pushable(*this)) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = Pushable(*this)) rb->activate(true);
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = Live(*this);
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!CheckFinite(*this, force, "AddForce")) return;
    btRigidBody* rb = Pushable(*this);
    if (!rb) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            rb->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            rb->applyCentralForce(f * MassOf(*rb));
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb->applyCentralImpulse(f * MassOf(*rb));
            break;
    }
    rb->activate(true);
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
    AddForce(GetTransform().Rotation() * force, mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!CheckFinite(*this, torque, "AddTorque")) return;
    btRigidBody* rb = Pushable(*this);
    if (!rb) return;
    const btVector3 t = ToBt(torque);
    const btMatrix3x3 inertia = rb->getInvInertiaTensorWorld().inverse();
    switch (mode) {
        case ForceMode::Force:
            rb->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            rb->applyTorque(inertia * t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->applyTorqueImpulse(inertia * t);
            break;
    }
    rb->activate(true);
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (!CheckFinite(*this, force, "AddForceAtPosition") ||
        !CheckFinite(*this, position, "AddForceAtPosition"))
        return;
    btRigidBody* rb = Pushable(*this);
    if (!rb) return;
    const btVector3 f = ToBt(force);
    const btVector3 rel = ToBt(position) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rb->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            rb->applyForce(f * MassOf(*rb), rel);
            break;
        case ForceMode::Impulse:
            rb->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            rb->applyImpulse(f * MassOf(*rb), rel);
            break;
    }
    rb->activate(true);
}

void RigidBody::AddExplosionForce(float strength, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(strength) || !Finite(center) || !std::isfinite(upwardsModifier) || !(radius > 0) ||
        !std::isfinite(radius)) {
        GetRuntime().GetLog().Warning("RigidBody::AddExplosionForce on '" + GetObject().Name() +
                                      "': needs finite values and a radius above 0; ignored");
        return;
    }
    if (!Pushable(*this)) return;
    const Vec3 p = Position();
    const float distance = glm::length(p - center);
    if (distance > radius) return;
    const float falloff = 1.0f - distance / radius;
    Vec3 dir = p - (center - kUp * upwardsModifier);
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : kUp;
    AddForce(dir * (strength * falloff), mode);
}

void RigidBody::SetInertiaTensorRotation(Quat q) {
    const float len = glm::length(q);
    if (!(len > 0) || !std::isfinite(len)) {
        GetRuntime().GetLog().Warning("RigidBody::SetInertiaTensorRotation on '" + GetObject().Name() +
                                      "': not a rotation; ignored");
        return;
    }
    m_inertiaRotation = q / len;
}

Vec3 RigidBody::InertiaTensor() const {
    const btRigidBody* rb = Live(*this);
    if (!rb) return Vec3(0);
    const btVector3 inv = rb->getInvInertiaDiagLocal();
    auto invert = [](float v) { return v > 0 ? 1.0f / v : 0.0f; };
    return Vec3(invert(inv.x()), invert(inv.y()), invert(inv.z()));
}

void RigidBody::Describe(ClassBuilder<RigidBody>& c) {
    c.Field("mass", &RigidBody::mass, FieldRule::Above(0))
        .Field("drag", &RigidBody::drag)
        .Field("angularDrag", &RigidBody::angularDrag);
    c.Field("useGravity", &RigidBody::useGravity).Field("isKinematic", &RigidBody::isKinematic);
    c.Field("constraints", &RigidBody::constraints, FieldRule::Between(0, kFreezeAll))
        .Field("maxAngularVelocity", &RigidBody::maxAngularVelocity);
    c.Field("sleepThreshold", &RigidBody::sleepThreshold);
    c.Field("continuousCollision", &RigidBody::continuousCollision);
    c.Operation("Sleep", &RigidBody::Sleep).Operation("WakeUp", &RigidBody::WakeUp);
}

ENGINE_REGISTER_CLASS(RigidBody);

}  // namespace engine
