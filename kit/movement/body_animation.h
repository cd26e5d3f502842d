// BodyAnimation: the first-person body's clips (idle, walk, run, strafing,
// crouching, falling) chosen late in each frame from the controller's state
// and the move input, cross-faded over a third of a second, with the body
// turned towards the direction of a diagonal walk. The object carries a
// clip player that holds every clip named here.
#pragma once

#include "engine/animation/animation_clip.h"
#include "engine/animation/clip_player.h"
#include "engine/core/component.h"

namespace Tarrow {

class BodyAnimation : public engine::Component {
public:
    engine::Ref<engine::AnimationClip> idle, walk, run, strafeLeft, strafeRight, crouch, crouchWalk,
        crouchStrafeLeft, crouchStrafeRight, falling;
    float walkSpeed = 1.2f;
    float backwardsSpeed = 0.72f;
    float runSpeed = 1.15f;
    float strafeSpeed = 0.8f;
    float crouchWalkSpeed = 0.75f;
    float crouchBackwardsSpeed = 0.45f;
    float crouchStrafeSpeed = 0.5f;
    float halfStrafeAngle = 35;  // degrees
    float hSAngleSmooth = 7;

    void Created() override;
    void LateFrame() override;
    static void Describe(engine::ClassBuilder<BodyAnimation>& c);

private:
    // Sets the clip's speed (unless `speed` is null) and fades to it.
    void Play(const engine::Ref<engine::AnimationClip>& clip, const float* speed);
    void CrouchedClip(float v, float h);
    void StandingClip(float v, float h);
    // Towards the diagonal's yaw (0 unless both inputs are non-zero).
    void StrafeRotation(float v, float h);
    // Back towards 0.
    void ResetRotation();
    void TurnTowards(float target);

    engine::ClipPlayer* m_Animation = nullptr;
    engine::Transform* m_Transform = nullptr;
    float smoothAngle = 0;
};

}  // namespace Tarrow
