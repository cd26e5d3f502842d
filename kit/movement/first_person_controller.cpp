/*
 * Drives the player's capsule from the input values. PhysicsStep samples the ground contact once,
 * and TrackFall, Move and PlayStepSounds share that sample; moveDirection is the velocity that
 * Move builds and that a fall carries from step to step. Frame handles only the view: it
 * accumulates yaw and pitch, turns body and camera towards them and adds the offsets CameraHeadBob
 * last published. Move takes its heading from the camera, so looking steers the walk. TriggerEnter
 * switches Move to its ladder branch, and TriggerLeave switches it back.
 */
#include "kit/movement/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/class_info.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/math/interpolate.h"
#include "engine/math/rotation.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "kit/health/damage/i_health.h"
#include "kit/movement/camera_head_bob.h"
#include "kit/movement/footstep_sfx_manager.h"
#include "kit/movement/ladder.h"
#include "kit/movement/player_rig_reads.h"
#include "kit/utils/shared_instance.h"

namespace Tarrow {

engine::RayHit FirstPersonController::s_floorHit;
engine::Ref<engine::Collider> FirstPersonController::s_floorCollider;
engine::Ref<FirstPersonController> FirstPersonController::s_instance;
const bool FirstPersonController::s_resetRegistered = engine::ProcessState::OnReset([] {
    FirstPersonController::isGrounded = false;
    FirstPersonController::isClimbing = false;
    FirstPersonController::isMoving = false;
    FirstPersonController::isRunning = false;
    FirstPersonController::isCrouched = false;
    FirstPersonController::isJumping = false;
    FirstPersonController::isFalling = false;
    FirstPersonController::SetFloorHit({});
});

namespace {

// The speed the capsule is held down with on the ground, so it follows slopes and steps down.
constexpr float kGroundedFall = -10;
// Below this camera pitch (forward's height) the player looks down a ladder.
constexpr float kLookDownLadder = -0.4f;
constexpr float kPushFactor = 3;

// Keeps only the heading, so looking up or down does not shorten the walking direction.
engine::Quat YawOf(const engine::Transform& t) {
    return engine::math::AngleAxis(t.EulerAngles().y, engine::kUp);
}
}  // namespace

const engine::RayHit& FirstPersonController::floorHit() {
    // The separate reference tells whether the collider still exists; once it reads empty, the
    // whole hit is dropped so that callers get no stale surface.
    if (s_floorHit.collider && !s_floorCollider) s_floorHit = {};
    return s_floorHit;
}

void FirstPersonController::SetFloorHit(const engine::RayHit& hit) {
    s_floorHit = hit;
    s_floorCollider = hit.collider;
}

FirstPersonController* FirstPersonController::instance() {
    if (!s_instance) {
        if (engine::Runtime* runtime = engine::Runtime::Current())
            s_instance = SharedInstance<FirstPersonController>::Find(*runtime);
    }
    return s_instance.Get();
}

void FirstPersonController::Created() {
    s_instance = this;
    m_Controller = GetComponent<engine::CharacterController>();
    if (m_Controller) {
        // The same centre that Crouch targets when standing up. The height is recorded before any
        // crouch changes it, because standing up restores it.
        m_Controller->SetCenter({0, 1, 0});
        nativeCapsuleHeight = m_Controller->height;
    }
    m_FootstepSFXManager = FindOn<IFootstepSFXManager>(GetObject());
    m_Audio = GetComponent<engine::AudioSource>();
}

void FirstPersonController::Started() {
    m_Transform = &GetTransform();
    cameraTransform = RigReads::PlayerCameraTransform();
    const float cameraYaw = cameraTransform ? cameraTransform->LocalEulerAngles().y : 0.0f;
    nativeRotation = engine::math::AngleAxis(cameraYaw, engine::kUp);
}

void FirstPersonController::Enabled() {
    isCrouched = false;
    isClimbing = false;
    isGrounded = false;
    isMoving = false;
}

void FirstPersonController::Frame() {
    const engine::Time& time = GetRuntime().GetTime();
    rotationX += RigReads::LookHorizontal() * time.timeScale;
    rotationY =
        std::clamp(rotationY + RigReads::LookVertical() * time.timeScale, -maxLookAngleY, maxLookAngleY);

    float xt = 0, yt = 0, px = 0, py = 0;
    if (useHeadBob) {
        xt = CameraHeadBob::xTilt * tiltForce;
        yt = CameraHeadBob::yTilt * tiltForce;
        px = CameraHeadBob::xPos * posForce;
        py = CameraHeadBob::yPos * posForce;
    }
    // At 50 frames per second the bracket is 1 and a frame closes 0.721 of the remaining angle; at
    // 100 it closes about 0.36, which keeps the turning pace roughly independent of the frame
    // rate.
    const float factor = lookSmooth * (time.frameDelta * 50);
    engine::Transform& own = GetTransform();
    if (engine::Transform* camera = cameraTransform.Get()) {
        camera->SetLocalRotation(engine::math::Slerp(
            camera->LocalRotation(), nativeRotation * engine::math::Euler(xt - rotationY, 0, 0), factor));
    }
    own.SetLocalRotation(engine::math::Slerp(
        own.LocalRotation(), nativeRotation * engine::math::Euler(0, rotationX + yt, 0), factor));
    if (engine::Transform* camera = cameraTransform.Get()) {
        const engine::Vec3 c = m_Controller ? m_Controller->center : engine::Vec3(0, 1, 0);
        // The centre's height counts twice: the camera sinks with it when crouching.
        camera->SetLocalPosition(
            {c.x + cameraOffset.x + px, 2 * c.y + cameraOffset.y + py, c.z + cameraOffset.z});
    }
}

// The order matters: TrackFall and Move need the fresh isGrounded, and PlayStepSounds needs the
// floor hit Move has just probed. It also compares against the previous step's contact, so
// prevGrounded is updated last. A jump is exempt from the edge rule below, since clearing
// moveDirection.y would cancel its upward speed.
void FirstPersonController::PhysicsStep() {
    if (!m_Controller) return;
    isGrounded = m_Controller->IsGrounded();
    TrackFall();
    Move();
    PlayStepSounds();
    // Walking off an edge: the fall starts without the speed that held the player down.
    if (!isClimbing && !isGrounded && !isJumping && prevGrounded) moveDirection.y = 0;
    prevGrounded = isGrounded;
}

// A fall counts from the height where it began, not from the top of a jump, so landing on the
// level of the take-off measures about zero. The last airborne step's distance decides the damage.
void FirstPersonController::TrackFall() {
    const float height = m_Transform->Position().y;
    if (!isGrounded) {
        if (!isFalling && !isClimbing) {
            isFalling = true;
            fallingStartPos = height;
        } else if (isFalling) {
            fallingDist = fallingStartPos - height;
        }
        return;
    }
    if (!isFalling) return;
    isFalling = false;
    if (fallingDist > fallingDistanceToDamage) {
        // With the defaults, a drop of 4 units passes the threshold of 3 and costs 4 * 3.5 = 14
        // health; a drop of exactly 3 costs nothing.
        const int damage = engine::math::RoundToInt(fallingDist * fallingDamageMultiplier);
        RigReads::SetDamageTargetPosition(engine::Vec3(0));
        if (IHealth* player = RigReads::PlayerHealth()) player->DecrementHealth(damage);
    }
    // The first airborne step records only the start height, so a leftover distance would count
    // against a very short next fall.
    fallingDist = 0;
}

void FirstPersonController::Move() {
    engine::Runtime& runtime = GetRuntime();
    const engine::Time& time = runtime.GetTime();
    const float h = RigReads::MoveHorizontal() * time.timeScale;
    const float v = RigReads::MoveVertical() * time.timeScale;
    const float f = v > 0 ? 1.0f : backwardsSpeed;
    const engine::Quat yaw = cameraTransform ? YawOf(*cameraTransform) : engine::IdentityRotation();
    const engine::Vec3 forwardPart = (yaw * engine::kForward) * (v * f);
    const engine::Vec3 sidePart = (yaw * engine::kRight) * (h * sidewaysSpeed);
    const float dt = time.fixedDelta;

    if (isClimbing) {
        MoveOnLadder(yaw, forwardPart, sidePart, v, f);
    } else if (isGrounded) {
        // Sweeps from the capsule's centre down half its height to find the floor at the feet. The
        // hit serves the sounds; it does not decide isGrounded.
        const engine::Vec3 origin = m_Transform->Position() + m_Controller->center;
        engine::RayHit hit;
        // Not a trigger, and not the player's own capsule (or anything it carries), which the sphere starts
        // in.
        if (!runtime.GetService<engine::PhysicsWorld>().SphereCast(
                origin, m_Controller->radius, -engine::kUp, hit, m_Controller->height * 0.5f,
                engine::kDefaultQueryLayers, engine::TriggerQuery::Ignore, m_Transform))
            hit = {};
        SetFloorHit(hit);
        moveDirection = (forwardPart + sidePart) * GetSpeed(v > 0);
        moveDirection.y = kGroundedFall;
        // The request is consumed here and replaces the downward hold set above. isJumping then
        // lasts until PlayStepSounds sees a landing, and meanwhile Jump accepts no second request.
        if (jump) {
            if (IFootstepSFXManager* steps = m_FootstepSFXManager.Get()) steps->PlayJumpingSound(floorHit());
            isJumping = true;
            jump = false;
            moveDirection.y = jumpForce;
        }
    } else {
        // No steering in the air: the walk keeps the value it had when the ground was left.
        moveDirection += runtime.GetService<engine::PhysicsWorld>().Gravity() * gravityMultiplier * dt;
    }

    // Turning canWalk off withholds gravity as well, since the fall travels in the same vector.
    if (canWalk) collisionFlags = m_Controller->Move(moveDirection * dt);
    isMoving = glm::length(m_Controller->Velocity()) > 0.01f && (isClimbing || isGrounded);
}

// Forward input follows the ladder's up axis, reversed when the player looks down; backward input
// keeps its horizontal heading. No gravity is added, so without input the player hangs in place.
void FirstPersonController::MoveOnLadder(engine::Quat yaw, engine::Vec3 forwardPart, engine::Vec3 sidePart,
                                         float v, float f) {
    ILadder* ladder = currentLadder.Get();
    const float lookY = cameraTransform ? cameraTransform->Forward().y : 0.0f;
    // A forward height of -0.4 is a view about 24 degrees below the horizon.
    const bool lookingDown = lookY <= kLookDownLadder;
    engine::Vec3 base = forwardPart;
    if (v > 0 && ladder) base = ladder->m_Transform().Up() * (v * f) * (lookingDown ? -1.0f : 1.0f);
    base += sidePart;
    // One unit forward: off the foot of the ladder looking down, over its top looking ahead.
    if (v > 0 && (isGrounded ? lookingDown : !lookingDown)) base += yaw * engine::kForward;
    moveDirection = base * GetSpeed(v > 0);
}

// Also publishes isRunning, which keeps its last value in the air because Move does not ask for a
// speed there.
float FirstPersonController::GetSpeed(bool inForward) {
    isRunning = canRun && !isCrouched && inForward && !RigReads::IronsightBusy() && RigReads::RunAction();
    float speed = isRunning ? runSpeed : walkSpeed;
    if (isCrouched) speed *= crouchSpeed;
    // Move asks for a speed only on the ground or on a ladder, so this factor takes effect on a
    // ladder off the ground: walking gives 4.25 * 0.35 * 0.8 = 1.19 by default, before the
    // weapon's factor. A player who jumped onto the ladder is spared it.
    if (!isGrounded && !(isJumping && !jump)) speed *= inAirSpeed;
    if (isClimbing) speed *= climbingSpeed;
    return speed * RigReads::WeaponMoveSpeed();
}

void FirstPersonController::PlayStepSounds() {
    IFootstepSFXManager* steps = m_FootstepSFXManager.Get();
    if (!prevGrounded && isGrounded) {
        if (steps) steps->PlayLandingSound(floorHit());
        nextStep = CameraHeadBob::headBobCycle + stepInterval;
        isJumping = false;
        moveDirection.y = 0;
        return;
    }
    // With the default interval of 0.5, a step at cycle 3.2 sets the mark to 3.7, giving about two
    // steps per cycle. While the cycle stands still, no step sounds.
    if (nextStep >= CameraHeadBob::headBobCycle) return;
    nextStep = CameraHeadBob::headBobCycle + stepInterval;
    if (isGrounded) {
        if (steps) steps->PlayFootStepSound(floorHit());
    } else if (isClimbing) {
        if (ILadder* ladder = currentLadder.Get()) ladder->PlayLadderFootstepSound();
    }
}

void FirstPersonController::TriggerEnter(engine::Collider& other) {
    if (!canClimb) return;
    const InterfaceRef<ILadder> entered = FindOn<ILadder>(other.GetObject());
    if (!entered) return;
    currentLadder = entered;
    // Must come before isClimbing is set, because Crouch refuses to act while climbing.
    if (isCrouched) Crouch();
    entered.Get()->AssignAudioSource(m_Audio);
    // Drops the speed of a fall or walk so that it does not carry onto the ladder.
    moveDirection = engine::Vec3(0);
    isClimbing = true;
}

void FirstPersonController::TriggerLeave(engine::Collider&) {
    if (!isClimbing) return;
    isClimbing = false;
    currentLadder = {};
}

void FirstPersonController::ControllerHit(const engine::ControllerHit& hit) {
    // Standing on something pushes nothing; walking into it does.
    if (collisionFlags == engine::kCollidedBelow) return;
    engine::RigidBody* body = hit.collider->AttachedBody();
    if (!body || body->isKinematic || !(body->mass > 0)) return;
    const float speed = glm::length(m_Controller->Velocity());
    // VelocityChange ignores mass, so the division is what makes heavy bodies move less: at speed
    // 4, a mass of 10 gains 4 * 3 / 10 = 1.2 along a unit direction.
    body->AddForceAtPosition(hit.moveDirection * speed * kPushFactor / body->mass, hit.point,
                             engine::ForceMode::VelocityChange);
}

void FirstPersonController::Describe(engine::ClassBuilder<FirstPersonController>& c) {
    c.Name("Tarrow.FirstPersonController");
    // crouchHeight must stay above zero because Crouch gives the capsule that height and puts its
    // centre at half of it, 1.25 and 0.625 by default.
    c.Field("canWalk", &FirstPersonController::canWalk)
        .Field("walkSpeed", &FirstPersonController::walkSpeed)
        .Field("backwardsSpeed", &FirstPersonController::backwardsSpeed)
        .Field("sidewaysSpeed", &FirstPersonController::sidewaysSpeed)
        .Field("inAirSpeed", &FirstPersonController::inAirSpeed)
        .Field("canRun", &FirstPersonController::canRun)
        .Field("runSpeed", &FirstPersonController::runSpeed)
        .Field("canCrouch", &FirstPersonController::canCrouch)
        .Field("crouchSpeed", &FirstPersonController::crouchSpeed)
        .Field("crouchHeight", &FirstPersonController::crouchHeight, engine::FieldRule::Above(0))
        .Field("canJump", &FirstPersonController::canJump)
        .Field("jumpForce", &FirstPersonController::jumpForce)
        .Field("canClimb", &FirstPersonController::canClimb)
        .Field("climbingSpeed", &FirstPersonController::climbingSpeed)
        .Field("useHeadBob", &FirstPersonController::useHeadBob)
        .Field("posForce", &FirstPersonController::posForce)
        .Field("tiltForce", &FirstPersonController::tiltForce)
        .Field("gravityMultiplier", &FirstPersonController::gravityMultiplier)
        .Field("fallingDistanceToDamage", &FirstPersonController::fallingDistanceToDamage)
        .Field("fallingDamageMultiplier", &FirstPersonController::fallingDamageMultiplier)
        .Field("stepInterval", &FirstPersonController::stepInterval)
        .Field("lookSmooth", &FirstPersonController::lookSmooth)
        .Field("maxLookAngleY", &FirstPersonController::maxLookAngleY)
        .Field("cameraOffset", &FirstPersonController::cameraOffset)
        .Operation("Jump", &FirstPersonController::Jump)
        .Operation("Crouch", &FirstPersonController::Crouch);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::FirstPersonController);
