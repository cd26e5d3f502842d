/*
 * Picks a clip each frame from the controller's static state and the move input, and fades the
 * clip player to it. LateFrame tests airborne first, then crouched, then standing. The body's yaw
 * is smoothed apart from the clips, through smoothAngle, which carries over between frames.
 * Created must run first, since it finds the transform that turning uses.
 */
#include "kit/movement/body_animation.h"

#include "engine/core/class_info.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"  // reading references
#include "engine/math/interpolate.h"
#include "kit/movement/first_person_controller.h"
#include "kit/movement/player_rig_reads.h"

namespace Tarrow {

namespace {
constexpr float kFadeLength = 0.33f;
}  // namespace

void BodyAnimation::Created() {
    m_Transform = &GetTransform();
    m_Animation = GetComponent<engine::ClipPlayer>();
    if (!m_Animation) return;
    m_Animation->clip = {};
    m_Animation->wrapMode = engine::WrapMode::Loop;
    m_Animation->playAutomatically = false;
    m_Animation->animatePhysics = false;
    m_Animation->culling = engine::ClipCulling::AlwaysRun;
}

void BodyAnimation::Play(const engine::Ref<engine::AnimationClip>& clip, const float* speed) {
    const engine::AnimationClip* c = clip.Get();
    // A clip that is not set is skipped, and whatever was playing goes on. Speed and fade both
    // address the clip by its name.
    if (!c || !m_Animation) return;
    if (speed) m_Animation->SetSpeed(c->Name(), *speed);
    m_Animation->CrossFade(c->Name(), kFadeLength);
}

void BodyAnimation::LateFrame() {
    const float v = RigReads::MoveVertical();
    const float h = RigReads::MoveHorizontal();
    if (!FirstPersonController::isGrounded) {
        const float one = 1;
        Play(falling, &one);
        ResetRotation();
    } else if (FirstPersonController::isCrouched) {
        CrouchedClip(v, h);
    } else {
        StandingClip(v, h);
    }
}

void BodyAnimation::CrouchedClip(float v, float h) {
    if (!FirstPersonController::isMoving) {
        Play(crouch, nullptr);  // keeps the speed it last had
    } else if (v != 0 || h == 0) {
        // Also reached with both inputs at 0 while the controller still reports movement; the
        // speed is then 0, which holds the walk still. With the default values, v = -1 gives -0.45
        // and v = 0.5 gives 0.375.
        const float speed = v * (v > 0 ? crouchWalkSpeed : crouchBackwardsSpeed);
        Play(crouchWalk, &speed);
        StrafeRotation(v, h);
    } else {
        // The clip carries the side, so the speed uses the size of h: at -0.5 the left clip plays
        // at 0.25 by default. The yaw is not changed here.
        const float speed = (h > 0 ? h : -h) * crouchStrafeSpeed;
        Play(h > 0 ? crouchStrafeRight : crouchStrafeLeft, &speed);
    }
}

void BodyAnimation::StandingClip(float v, float h) {
    if (!FirstPersonController::isMoving) {
        const float one = 1;
        Play(idle, &one);
        ResetRotation();
    } else if (FirstPersonController::isRunning) {
        Play(run, &runSpeed);
        StrafeRotation(v, h);
    } else if (v != 0 || h == 0) {
        // A negative speed plays the walk backwards.
        const float speed = v * (v > 0 ? walkSpeed : backwardsSpeed);
        Play(walk, &speed);
        StrafeRotation(v, h);
    } else {
        const float speed = (h > 0 ? h : -h) * strafeSpeed;
        Play(h > 0 ? strafeRight : strafeLeft, &speed);
    }
}

void BodyAnimation::StrafeRotation(float v, float h) {
    float target = 0;
    // With the default 35 degrees, v and h of (1, 1) turn to 35, (-1, 1) to -35, and (-1, -1) to
    // 35 again.
    if (v != 0 && h != 0) target = (v > 0) == (h > 0) ? halfStrafeAngle : -halfStrafeAngle;
    TurnTowards(target);
}

void BodyAnimation::ResetRotation() {
    TurnTowards(0);
}

void BodyAnimation::TurnTowards(float target) {
    // Covers a share of the remaining angle each frame: at the default 7 and a frameDelta of 0.02
    // the share is 0.14, so from 0 towards 35 the angle goes to 4.9, then to about 9.1.
    smoothAngle = engine::math::Lerp(smoothAngle, target, hSAngleSmooth * GetRuntime().GetTime().frameDelta);
    m_Transform->SetLocalEulerAngles({0, smoothAngle, 0});
}

void BodyAnimation::Describe(engine::ClassBuilder<BodyAnimation>& c) {
    c.Name("Tarrow.BodyAnimation");
    c.Field("idle", &BodyAnimation::idle)
        .Field("walk", &BodyAnimation::walk)
        .Field("run", &BodyAnimation::run)
        .Field("strafeLeft", &BodyAnimation::strafeLeft)
        .Field("strafeRight", &BodyAnimation::strafeRight)
        .Field("crouch", &BodyAnimation::crouch)
        .Field("crouchWalk", &BodyAnimation::crouchWalk)
        .Field("crouchStrafeLeft", &BodyAnimation::crouchStrafeLeft)
        .Field("crouchStrafeRight", &BodyAnimation::crouchStrafeRight)
        .Field("falling", &BodyAnimation::falling);
    c.Field("walkSpeed", &BodyAnimation::walkSpeed)
        .Field("backwardsSpeed", &BodyAnimation::backwardsSpeed)
        .Field("runSpeed", &BodyAnimation::runSpeed)
        .Field("strafeSpeed", &BodyAnimation::strafeSpeed)
        .Field("crouchWalkSpeed", &BodyAnimation::crouchWalkSpeed)
        .Field("crouchBackwardsSpeed", &BodyAnimation::crouchBackwardsSpeed)
        .Field("crouchStrafeSpeed", &BodyAnimation::crouchStrafeSpeed)
        .Field("halfStrafeAngle", &BodyAnimation::halfStrafeAngle)
        .Field("hSAngleSmooth", &BodyAnimation::hSAngleSmooth);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::BodyAnimation);
