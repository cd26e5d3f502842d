/*
 * Gives scene code control of one Bullet body. Velocity changes go straight to Bullet, whereas
 * forces and torques wait in the state's pushes for the next step. Live and Pushable decide what a
 * call may touch: reads need a body in the world, while velocity changes, sleeping and waking also
 * need it not to be kinematic. Outside the world, reads fall back to plain defaults or the
 * transform, and pushes are dropped.
 */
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
    // The service may be gone before its components; its destructor has then already taken the
    // body out of the world.
    if (auto* w = GetRuntime().FindService<PhysicsWorld>()) w->RemoveBody(*this);
}
void RigidBody::Destroyed() {
    Disabled();
}

bool RigidBody::InWorld() const {
    return m_state->inWorld;
}

namespace {

// Null outside the world even when the state still holds a Bullet body, so callers must test the
// result.
btRigidBody* Live(const RigidBody& b) {
    return b.InWorld() ? b.State()->rb.get() : nullptr;
}

// Dynamic bodies only: kinematic or absent bodies keep no velocity of their own.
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

}  // namespace

Vec3 RigidBody::Velocity() const {
    const btRigidBody* rb = Live(*this);
    return rb ? FromBt(rb->getLinearVelocity()) : Vec3(0);
}

void RigidBody::SetVelocity(Vec3 v) {
    if (!CheckFinite(*this, v, "SetVelocity")) return;
    if (btRigidBody* rb = Pushable(*this)) {
        // The constraints as they are now, not as the last step applied them:
        // an axis freed in this frame takes its velocity.
        rb->setLinearVelocity(ToBt(v) * physics_detail::LinearFactor(constraints));
        // A zero velocity leaves a sleeping body asleep; any other must wake it, since Bullet does
        // not move sleeping bodies. The test uses v before the constraints, so a velocity along a
        // frozen axis wakes it too.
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
        // Shortens w without turning it: (0, 0, 10) with a limit of 7 becomes (0, 0, 7). As maxW
        // is at least 0, len cannot be 0 where it divides.
        if (len > maxW) w *= maxW / len;
        rb->setAngularVelocity(ToBt(w) * physics_detail::AngularFactor(constraints));
        if (w != Vec3(0)) rb->activate(true);
    }
}

Vec3 RigidBody::Position() const {
    const btRigidBody* rb = Live(*this);
    return rb ? FromBt(rb->getWorldTransform().getOrigin()) : GetTransform().Position();
}

void RigidBody::Sleep() {
    if (btRigidBody* rb = Pushable(*this)) {
        // Cleared so that the body does not go on with its old motion when woken. Pushes already
        // stored are kept.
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

// Pushes are kept until the next physics step (see body_pushes.h); a body
// that is kinematic now may be dynamic by then.
void RigidBody::AddForce(Vec3 force, ForceMode mode) {
    if (!CheckFinite(*this, force, "AddForce") || !InWorld()) return;
    m_state->pushes.AddLinear(mode, ToBt(force));
}

void RigidBody::AddRelativeForce(Vec3 force, ForceMode mode) {
    // The turn to world axes happens now; a later rotation of the object does not redirect the
    // stored push.
    AddForce(GetTransform().Rotation() * force, mode);
}

void RigidBody::AddTorque(Vec3 torque, ForceMode mode) {
    if (!CheckFinite(*this, torque, "AddTorque") || !InWorld()) return;
    m_state->pushes.AddAngular(mode, ToBt(torque));
}

void RigidBody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
    AddTorque(GetTransform().Rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(Vec3 force, Vec3 position, ForceMode mode) {
    if (!CheckFinite(*this, force, "AddForceAtPosition") ||
        !CheckFinite(*this, position, "AddForceAtPosition") || !InWorld())
        return;
    // The arm is measured from the centre of mass at the time of the call. The InWorld test has to
    // come before this access to rb.
    m_state->pushes.AddAtArm(mode, ToBt(force), ToBt(position) - m_state->rb->getCenterOfMassPosition());
}

void RigidBody::AddExplosionForce(float strength, Vec3 center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (!std::isfinite(strength) || !Finite(center) || !std::isfinite(upwardsModifier) || !(radius > 0) ||
        !std::isfinite(radius)) {
        GetRuntime().GetLog().Warning("RigidBody::AddExplosionForce on '" + GetObject().Name() +
                                      "': needs finite values and a radius above 0; ignored");
        return;
    }
    if (!InWorld()) return;
    const Vec3 p = Position();
    const float distance = glm::length(p - center);
    if (distance > radius) return;
    // Falls linearly from full strength at the centre to none at the radius: strength 100 at
    // distance 4 of radius 10 gives 60.
    const float falloff = 1.0f - distance / radius;
    // Only the direction uses the lowered centre, so the modifier adds lift without weakening the
    // push: a body 4 m to the side with a modifier of 3 gets (4, 3, 0), normalised to (0.8, 0.6,
    // 0).
    Vec3 dir = p - (center - kUp * upwardsModifier);
    const float len = glm::length(dir);
    // A body right at the lowered centre has no direction to normalise, so it goes straight up.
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
    // Bullet stores inverses, where 0 means the axis cannot be turned. That is reported as 0
    // instead of infinity, so (0.5, 0.25, 0) gives (2, 4, 0).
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
