// ThirdPersonUserControl: turns the input fields that MyScriptMovement
// writes into a world-space move relative to the main camera and hands it,
// each physics step, to the character motor.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/physics/character_motor.h"

class ThirdPersonUserControl : public engine::Component {
public:
    engine::Vec3 m_CamForward{0};
    bool crouch = false;
    bool m_Jump = false;
    float HInput = 0;
    float VInput = 0;

    void Started() override;
    void Frame() override;
    void PhysicsStep() override;

    static void Describe(engine::ClassBuilder<ThirdPersonUserControl>& c);

private:
    engine::Ref<engine::CharacterMotor> m_Character;
    engine::Ref<engine::Transform> m_Cam;
    engine::Vec3 m_Move{0};
};
