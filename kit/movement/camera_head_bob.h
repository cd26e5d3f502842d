// CameraHeadBob: the walking cycle that paces the footsteps and offsets the
// camera. Once per physics step it measures how its object (the player)
// moved and turns that into a cycle that grows by one per stride, a side
// sway, a vertical bob that grows with speed and a landing spring. Its
// values are published process-wide for the controller and the weapon view.
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace Tarrow {

class CameraHeadBob : public engine::Component {
public:
    float headBobFrequency = 1.5f;
    float headBobHeight = 0.35f;
    float headBobSwayAngle = 0.5f;  // degrees
    float headBobSideMovement = 0.075f;
    float bobHeightSpeedMultiplier = 0.35f;
    float bobStrideSpeedLengthen = 0.35f;
    float jumpLandMove = 2;
    float jumpLandTilt = 35;  // degrees
    float springElastic = 1.25f;
    float springDampen = 0.77f;

    // The walking cycle, the side and vertical offsets, and the pitch and
    // sway tilts (degrees); all 0 while nobody bobs.
    static inline float headBobCycle = 0;
    static inline float xPos = 0;
    static inline float yPos = 0;
    static inline float xTilt = 0;
    static inline float yTilt = 0;

    void Created() override;
    void Enabled() override;
    void PhysicsStep() override;
    static void Describe(engine::ClassBuilder<CameraHeadBob>& c);

private:
    // The landing spring, driven by the change of vertical speed.
    void StepSpring(float dt);

    float springPos = 0;
    float springVelocity = 0;
    float headBobFade = 0;
    engine::Vec3 velocity{0};
    engine::Vec3 velocityChange{0};
    engine::Vec3 prevPosition{0};
    engine::Vec3 prevVelocity{0};
    engine::Transform* m_Transform = nullptr;
};

}  // namespace Tarrow
