/*
 * Derives the bob from how far the object really moved, not from input, so a player pushing
 * against a wall stops bobbing. PhysicsStep differentiates the position twice, hands the velocity
 * change to StepSpring, advances the cycle and writes the static outputs.
 * FirstPersonController::Frame reads the offsets and tilts, and PlayStepSounds there measures its
 * step interval on the cycle.
 */
#include "kit/movement/camera_head_bob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/class_info.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "kit/movement/first_person_controller.h"

namespace Tarrow {

namespace {
void ClearPublished() {
    CameraHeadBob::headBobCycle = 0;
    CameraHeadBob::xPos = 0;
    CameraHeadBob::yPos = 0;
    CameraHeadBob::xTilt = 0;
    CameraHeadBob::yTilt = 0;
}
[[maybe_unused]] const bool kReset = engine::ProcessState::OnReset(ClearPublished);

constexpr float kSpringLimit = 0.32f;
constexpr float kSpringRest = 0.05f;
}  // namespace

void CameraHeadBob::Created() {
    m_Transform = &GetTransform();
}

// Only the published values start again: the spring, the fade and the last
// position carry on, so the first step measures the motion since the last one.
void CameraHeadBob::Enabled() {
    ClearPublished();
}

void CameraHeadBob::StepSpring(float dt) {
    // Stopping a fall of 10 units per second gives a change of +10, which from rest makes the
    // velocity -7.7 by default, so the view dips. The dampening applies once per step, unscaled by
    // dt.
    springVelocity = (springVelocity - velocityChange.y - springPos * springElastic) * springDampen;
    springPos = std::clamp(springPos + springVelocity * dt, -kSpringLimit, kSpringLimit);
    if (std::abs(springVelocity) < kSpringRest && std::abs(springPos) < kSpringRest) {
        springVelocity = 0;
        springPos = 0;
    }
}

void CameraHeadBob::PhysicsStep() {
    const float dt = GetRuntime().GetTime().fixedDelta;
    const engine::Vec3 position = m_Transform->Position();
    velocity = (position - prevPosition) / dt;
    // Taken before velocity.y is cleared below, and prevVelocity is stored before that too;
    // otherwise the spring would not see a landing.
    velocityChange = velocity - prevVelocity;
    prevPosition = position;
    prevVelocity = velocity;
    const bool climbing = FirstPersonController::isClimbing;
    // Off a ladder only the walk counts; the vertical change still reaches the spring.
    if (!climbing) velocity.y = 0;

    StepSpring(dt);

    const float measured = glm::length(velocity);
    float speed = measured;
    if (climbing)
        speed *= 4;
    else if (!FirstPersonController::isGrounded)
        speed *= 0.25f;

    // The divisor lengthens the stride with speed: by default 4.25 gives about 1.14 cycles per
    // second and 8.75 about 1.44. headBobFrequency divides, so a larger value slows the cycle.
    headBobCycle += (speed / (speed * bobStrideSpeedLengthen + 1)) * (dt / headBobFrequency);
    const float phase = 2 * std::numbers::pi_v<float> * headBobCycle;
    // Reduces to a quarter of the squared sine, so the bob runs from 0 to 0.25 and peaks twice per
    // cycle, while the sway swings once.
    const float lift = 1 - (std::sin(phase) * 0.5f + 1);
    const float bobFactor = lift * lift;
    const float swayFactor = std::sin(phase + std::numbers::pi_v<float> / 2);

    headBobFade = engine::math::Lerp(headBobFade, measured >= 0.1f ? 1.0f : 0.0f, dt);

    xPos = -(swayFactor * headBobSideMovement * headBobFade);
    // The spring term stays outside the fade, so a landing shows even when the player comes down
    // without walking.
    yPos = springPos * jumpLandMove +
           (speed * bobHeightSpeedMultiplier + 1) * bobFactor * headBobHeight * headBobFade;
    xTilt = springPos * jumpLandTilt;
    yTilt = swayFactor * headBobSwayAngle * headBobFade;
}

void CameraHeadBob::Describe(engine::ClassBuilder<CameraHeadBob>& c) {
    c.Name("Tarrow.CameraHeadBob");
    // Must be above zero because PhysicsStep divides by it.
    c.Field("headBobFrequency", &CameraHeadBob::headBobFrequency, engine::FieldRule::Above(0))
        .Field("headBobHeight", &CameraHeadBob::headBobHeight)
        .Field("headBobSwayAngle", &CameraHeadBob::headBobSwayAngle)
        .Field("headBobSideMovement", &CameraHeadBob::headBobSideMovement)
        .Field("bobHeightSpeedMultiplier", &CameraHeadBob::bobHeightSpeedMultiplier)
        .Field("bobStrideSpeedLengthen", &CameraHeadBob::bobStrideSpeedLengthen)
        .Field("jumpLandMove", &CameraHeadBob::jumpLandMove)
        .Field("jumpLandTilt", &CameraHeadBob::jumpLandTilt)
        .Field("springElastic", &CameraHeadBob::springElastic)
        .Field("springDampen", &CameraHeadBob::springDampen);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::CameraHeadBob);
