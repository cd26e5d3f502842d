#include "engine/physics/character_motor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "engine/physics/physics_world.h"

namespace engine {

ENGINE_REGISTER_CLASS(CharacterMotor);

void CharacterMotor::Describe(ClassBuilder<CharacterMotor>& c) {
    c.Name("CharacterMotor");
    c.Field("movingTurnSpeed", &CharacterMotor::movingTurnSpeed);
    c.Field("stationaryTurnSpeed", &CharacterMotor::stationaryTurnSpeed);
    c.Field("jumpPower", &CharacterMotor::jumpPower);
    c.Field("gravityMultiplier", &CharacterMotor::gravityMultiplier);
    c.Field("runCycleLegOffset", &CharacterMotor::runCycleLegOffset);
    c.Field("moveSpeedMultiplier", &CharacterMotor::moveSpeedMultiplier);
    c.Field("animSpeedMultiplier", &CharacterMotor::animSpeedMultiplier);
    c.Field("groundCheckDistance", &CharacterMotor::groundCheckDistance);
    c.Field("rootMotionSpeed", &CharacterMotor::rootMotionSpeed);
    c.Field("groundLayers", &CharacterMotor::groundLayers);
}

void CharacterMotor::Started() {
    m_body = GetComponent<RigidBody>();
    m_capsule = GetComponent<CapsuleCollider>();
    m_animator = GetComponent<Animator>();
    m_capsuleHeight = m_capsule->height;
    m_capsuleCenter = m_capsule->center;
    // The character only ever turns about its vertical axis.
    m_body->constraints |= kFreezeRotation;
    m_origGroundCheckDistance = groundCheckDistance;
    m_groundCheckDistance = groundCheckDistance;
}

void CharacterMotor::Move(Vec3 move, bool crouch, bool jump) {
    const float dt = GetRuntime().GetTime().Delta();
    // 1. Normalise, go to the character's own space, flatten onto the ground.
    if (glm::length(move) > 1.0f) move = glm::normalize(move);
    move = GetTransform().ToLocalDirection(move);
    CheckGroundStatus();
    move = move - m_groundNormal * glm::dot(move, m_groundNormal);
    // 2. Turn and forward amounts.
    m_turnAmount = std::atan2(move.x, move.z);
    m_forwardAmount = move.z;
    ApplyExtraTurnRotation(dt);
    if (m_isGrounded)
        HandleGroundedMovement(crouch, jump);
    else
        HandleAirborneMovement(dt);
    ScaleCapsuleForCrouching(crouch);
    PreventStandingInLowHeadroom();
    UpdateAnimator(move, dt);
    ApplyRootMotion(dt);
}

void CharacterMotor::CheckGroundStatus() {
    PhysicsWorld& world = GetRuntime().GetService<PhysicsWorld>();
    RayHit hit;
    const Vec3 from = GetTransform().Position() + kUp * 0.1f;
    if (world.RayCast(from, -kUp, hit, m_groundCheckDistance, groundLayers, TriggerQuery::Ignore)) {
        m_groundNormal = hit.normal;
        m_isGrounded = true;
        m_applyRootMotion = true;
    } else {
        m_isGrounded = false;
        m_groundNormal = kUp;
        m_applyRootMotion = false;
    }
}

void CharacterMotor::ApplyExtraTurnRotation(float dt) {
    const float turnSpeed = math::Lerp(stationaryTurnSpeed, movingTurnSpeed, m_forwardAmount);
    GetTransform().Rotate(Vec3(0, m_turnAmount * turnSpeed * dt, 0), Space::Self);
}

void CharacterMotor::HandleAirborneMovement(float dt) {
    const Vec3 g = GetRuntime().GetService<PhysicsWorld>().Gravity();
    // A force, not an acceleration: the same multiplier pulls a heavier body down less.
    m_body->AddForce(g * (gravityMultiplier - 1));
    // The short check keeps a jump from finding the ground it leaves; it ends once the body stops
    // climbing. That is judged on the velocity one step of gravity leaves, because a body resting
    // on the ground, or being pushed back out of it after a landing sank it in, reports a small
    // upward velocity and would otherwise never count as falling (nor find the ground again).
    const bool falling = m_body->Velocity().y + g.y * dt < 0;
    m_groundCheckDistance = falling ? m_origGroundCheckDistance : 0.01f;
}

void CharacterMotor::HandleGroundedMovement(bool crouch, bool jump) {
    if (jump && !crouch && m_animator->IsInState("Grounded")) {
        const Vec3 v = m_body->Velocity();
        m_body->SetVelocity({v.x, jumpPower, v.z});
        m_isGrounded = false;
        m_applyRootMotion = false;
        m_groundCheckDistance = 0.1f;
    }
}

bool CharacterMotor::CeilingAbove() const {
    PhysicsWorld& world = GetRuntime().GetService<PhysicsWorld>();
    const float r = m_capsule->radius * 0.5f;
    const Vec3 start = m_body->Position() + kUp * r;
    RayHit hit;
    return world.SphereCast(start, r, kUp, hit, m_capsuleHeight - r, groundLayers, TriggerQuery::Ignore);
}

void CharacterMotor::ScaleCapsuleForCrouching(bool crouch) {
    if (m_isGrounded && crouch) {
        if (m_crouching) return;
        m_capsule->height = m_capsule->height / 2;
        m_capsule->center = m_capsule->center / 2.0f;
        m_capsule->Refresh();
        m_crouching = true;
        return;
    }
    if (CeilingAbove()) {
        m_crouching = true;
        return;
    }
    if (m_capsule->height != m_capsuleHeight || m_capsule->center != m_capsuleCenter) {
        m_capsule->height = m_capsuleHeight;
        m_capsule->center = m_capsuleCenter;
        m_capsule->Refresh();
    }
    m_crouching = false;
}

void CharacterMotor::PreventStandingInLowHeadroom() {
    if (!m_crouching && CeilingAbove()) m_crouching = true;
}

void CharacterMotor::UpdateAnimator(Vec3 move, float dt) {
    Animator& a = *m_animator;
    a.SetFloat("Forward", m_forwardAmount, 0.1f, dt);
    a.SetFloat("Turn", m_turnAmount, 0.1f, dt);
    a.SetBool("Crouch", m_crouching);
    a.SetBool("OnGround", m_isGrounded);
    if (!m_isGrounded) a.SetFloat("Jump", m_body->Velocity().y);
    const float runCycle = math::Repeat(a.NormalizedTime() + runCycleLegOffset, 1);
    const float jumpLeg = (runCycle < 0.5f ? 1.0f : -1.0f) * m_forwardAmount;
    if (m_isGrounded) a.SetFloat("JumpLeg", jumpLeg);
    a.speed = m_isGrounded && glm::length(move) > 0 ? animSpeedMultiplier : 1.0f;
}

void CharacterMotor::ApplyRootMotion(float dt) {
    if (!m_isGrounded || !m_applyRootMotion || dt <= 0) return;
    // The walk cycle only runs forwards: a negative "Forward" (turning round on the spot) stands.
    const float forward = std::clamp(m_animator->GetFloat("Forward"), 0.0f, 1.0f);
    const Vec3 displacement = GetTransform().Forward() * (forward * rootMotionSpeed * dt);
    Vec3 v = displacement * moveSpeedMultiplier / dt;
    v.y = m_body->Velocity().y;
    m_body->SetVelocity(v);
}

}  // namespace engine
