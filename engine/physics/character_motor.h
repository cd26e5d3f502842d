// CharacterMotor: the third-person character motor on a player body (a
// rigid body, a capsule collider and an animator on the same object). The
// controlling behaviour calls Move once per physics step; the motor turns
// the character about its vertical axis, walks it by root motion while
// grounded, jumps, applies extra gravity in the air, crouches by halving the
// capsule, keeps crouching under a low ceiling and drives the animator's
// "Forward", "Turn", "Crouch", "OnGround", "Jump" and "JumpLeg" parameters.
//
// The animation here carries no real root motion: the root-motion
// displacement of an update is the character's forward axis times the
// animator's damped "Forward" value (0 to 1: the walk runs forwards only)
// times rootMotionSpeed times the step.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"

namespace engine {

class CharacterMotor : public Component {
public:
    float movingTurnSpeed = 360;      // degrees per second
    float stationaryTurnSpeed = 180;  // degrees per second
    float jumpPower = 12;
    float gravityMultiplier = 2;
    float runCycleLegOffset = 0.2f;
    float moveSpeedMultiplier = 1;
    float animSpeedMultiplier = 1;
    float groundCheckDistance = 0.1f;
    // Metres per second of root motion at a "Forward" of 1.
    float rootMotionSpeed = 3;
    // Layers the ground and ceiling checks see (the player's own layer is best left out).
    uint32_t groundLayers = ~(1u << 2);

    // One call per physics step: move in world space, crouch and jump requests.
    void Move(Vec3 move, bool crouch, bool jump);

    bool IsGrounded() const { return m_isGrounded; }
    bool IsCrouching() const { return m_crouching; }
    Vec3 GroundNormal() const { return m_groundNormal; }
    float TurnAmount() const { return m_turnAmount; }
    float ForwardAmount() const { return m_forwardAmount; }
    float CurrentGroundCheckDistance() const { return m_groundCheckDistance; }

    void Started() override;
    static void Describe(ClassBuilder<CharacterMotor>& c);

private:
    void CheckGroundStatus();
    void ApplyExtraTurnRotation(float dt);
    void HandleAirborneMovement(float dt);
    void HandleGroundedMovement(bool crouch, bool jump);
    void ScaleCapsuleForCrouching(bool crouch);
    void PreventStandingInLowHeadroom();
    bool CeilingAbove() const;
    void UpdateAnimator(Vec3 move, float dt);
    void ApplyRootMotion(float dt);

    Ref<RigidBody> m_body;
    Ref<CapsuleCollider> m_capsule;
    Ref<Animator> m_animator;
    bool m_isGrounded = false;
    bool m_crouching = false;
    bool m_applyRootMotion = false;
    float m_origGroundCheckDistance = 0.1f;
    float m_groundCheckDistance = 0.1f;
    float m_turnAmount = 0;
    float m_forwardAmount = 0;
    float m_capsuleHeight = 2;
    Vec3 m_capsuleCenter{0, 1, 0};
    Vec3 m_groundNormal{0, 1, 0};
};

}  // namespace engine
