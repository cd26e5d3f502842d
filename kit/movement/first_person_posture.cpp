// The controller's posture: the jump request, sitting down and standing up
// (a transition of the capsule's height and centre over a few frames, the
// stand-up only with head room), and the stop at the player's death.
#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "engine/physics/physics_world.h"
#include "kit/movement/first_person_controller.h"

namespace Tarrow {

namespace {
// A length rounded to millimetres, halves to even: the transition has arrived
// when the capsule's centre and the target agree to this.
float Millimetres(engine::Vec3 v) {
    return engine::math::Round(glm::length(v) * 1000.0f);
}
// The head-room probe starts this far above the feet.
constexpr float kHeadRoomProbeStart = 0.75f;
// What the capsule shrinks to when the player dies.
constexpr float kDeadCapsuleSize = 0.1f;
}  // namespace

void FirstPersonController::Jump() {
    if (isClimbing || crouching || !isGrounded) return;
    if (isCrouched) {
        Crouch();
        return;
    }
    if (canJump && canWalk && !jump && !isJumping) jump = true;
}

void FirstPersonController::Crouch() {
    if (!canCrouch || isClimbing || crouching || !isGrounded || !m_Controller) return;
    crouching = true;
    if (!isCrouched) {
        isCrouched = true;
        StartRoutine(ChangePosture({0, crouchHeight * 0.5f, 0}, crouchHeight));
        return;
    }
    engine::RayHit hit;
    const engine::Vec3 origin = GetTransform().Position() + engine::Vec3(0, kHeadRoomProbeStart, 0);
    const bool blocked = GetRuntime().GetService<engine::PhysicsWorld>().SphereCast(
        origin, m_Controller->radius, engine::kUp, hit, nativeCapsuleHeight * 0.25f);
    SetFloorHit(blocked ? hit : engine::RayHit{});
    if (blocked) {
        crouching = false;
        return;
    }
    isCrouched = false;
    StartRoutine(ChangePosture({0, 1, 0}, nativeCapsuleHeight));
}

bool FirstPersonController::CrouchStep(engine::Vec3 targetCenter, float targetHeight) {
    const engine::Time& time = GetRuntime().GetTime();
    const float smoothTime = 5 * time.fixedDelta;
    const float height =
        engine::math::Damp(m_Controller->height, targetHeight, crouchVel, smoothTime, time.frameDelta);
    const engine::Vec3 center =
        engine::math::Damp(m_Controller->center, targetCenter, crouchVelVec, smoothTime, time.frameDelta);
    m_Controller->SetHeightAndCenter(height, center);
    return Millimetres(center) == Millimetres(targetCenter);
}

engine::Routine FirstPersonController::ChangePosture(engine::Vec3 targetCenter, float targetHeight) {
    while (!CrouchStep(targetCenter, targetHeight)) co_await engine::NextFrame{};
    m_Controller->SetHeightAndCenter(targetHeight, targetCenter);
    crouching = false;
}

void FirstPersonController::PlayerDie() {
    SetEnabled(false);
    if (!m_Controller) return;
    m_Controller->SetHeight(kDeadCapsuleSize);
    m_Controller->SetRadius(kDeadCapsuleSize);
}

}  // namespace Tarrow
