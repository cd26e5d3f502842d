// FirstPersonController: the kit player's movement on a capsule character
// controller. Each physics step it walks, runs, jumps, falls (with fall
// damage on a hard landing) or climbs a ladder from the input manager's move
// values and paces the step sounds by the head bob's cycle; each frame it
// turns the body about the vertical axis and the camera (a child of the
// player) about its side axis, and places the camera with the head-bob
// offsets. Its movement state is published process-wide, because the
// weapons, the weapon view, the input manager and the head bob read it
// without a link. The player object carries the capsule, a sound source
// (lent to ladders) and a footstep sound manager.
#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_types.h"
#include "kit/utils/interface_ref.h"

namespace Tarrow {

class IFootstepSFXManager;
class ILadder;

class FirstPersonController : public engine::Component, public engine::ControllerHitHandler {
public:
    bool canWalk = true;
    float walkSpeed = 4.25f;
    float backwardsSpeed = 0.6f;
    float sidewaysSpeed = 0.7f;
    float inAirSpeed = 0.35f;
    bool canRun = true;
    float runSpeed = 8.75f;
    bool canCrouch = true;
    float crouchSpeed = 0.45f;
    float crouchHeight = 1.25f;
    bool canJump = true;
    float jumpForce = 5;
    bool canClimb = true;
    float climbingSpeed = 0.8f;
    bool useHeadBob = true;
    float posForce = 0.65f;
    float tiltForce = 0.85f;
    float gravityMultiplier = 2;
    float fallingDistanceToDamage = 3;
    float fallingDamageMultiplier = 3.5f;
    float stepInterval = 0.5f;
    float lookSmooth = 0.721f;
    float maxLookAngleY = 65;  // degrees
    engine::Vec3 cameraOffset{0, 1, 0};

    // Movement state of the player, rewritten by the controller's steps.
    static inline bool isGrounded = false;
    static inline bool isClimbing = false;
    static inline bool isMoving = false;
    static inline bool isRunning = false;
    static inline bool isCrouched = false;
    static inline bool isJumping = false;
    static inline bool isFalling = false;
    // The last ground probe (or stand-up probe) result; no hit once its collider is gone.
    static const engine::RayHit& floorHit();
    // The controller of the running scene, or null.
    static FirstPersonController* instance();

    // The jump and crouch actions, bound by the input manager. A jump waits
    // for the next physics step on the ground; pressed while crouched it
    // stands up instead.
    void Jump();
    // Sits down, or stands up when there is head room.
    void Crouch();
    // The player character's death: the controller stops and the capsule shrinks.
    void PlayerDie();

    void Created() override;
    void Started() override;
    void Enabled() override;
    void Frame() override;
    void PhysicsStep() override;
    void TriggerEnter(engine::Collider& other) override;
    void TriggerLeave(engine::Collider& other) override;
    void ControllerHit(const engine::ControllerHit& hit) override;

    static void Describe(engine::ClassBuilder<FirstPersonController>& c);

private:
    void TrackFall();
    void Move();
    void MoveOnLadder(engine::Quat yaw, engine::Vec3 forwardPart, engine::Vec3 sidePart, float v, float f);
    float GetSpeed(bool inForward);
    void PlayStepSounds();
    // The posture transition towards the target; ends when the centre arrives.
    engine::Routine ChangePosture(engine::Vec3 targetCenter, float targetHeight);
    bool CrouchStep(engine::Vec3 targetCenter, float targetHeight);

    bool prevGrounded = false;
    bool jump = false;
    bool crouching = false;
    engine::CharacterController* m_Controller = nullptr;
    uint32_t collisionFlags = 0;
    engine::Transform* m_Transform = nullptr;
    engine::Ref<engine::Transform> cameraTransform;
    engine::Vec3 moveDirection{0};
    engine::Vec3 crouchVelVec{0};
    float crouchVel = 0;
    float nextStep = 0;
    float nativeCapsuleHeight = 2;
    float fallingStartPos = 0;
    float fallingDist = 0;
    InterfaceRef<ILadder> currentLadder;
    InterfaceRef<IFootstepSFXManager> m_FootstepSFXManager;
    engine::AudioSource* m_Audio = nullptr;
    float rotationX = 0;
    float rotationY = 0;
    engine::Quat nativeRotation = engine::IdentityRotation();

    static void SetFloorHit(const engine::RayHit& hit);

    static engine::RayHit s_floorHit;
    static engine::Ref<engine::Collider> s_floorCollider;
    static engine::Ref<FirstPersonController> s_instance;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
