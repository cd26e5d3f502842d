/*
 * Gathers jump presses per frame and spends them, with the movement fields, in the physics step.
 * Started must run first, since it finds the camera and the motor that PhysicsStep uses. Without a
 * camera, movement falls back to the world axes.
 */
#include "game/player/third_person_user_control.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"

ENGINE_REGISTER_CLASS(ThirdPersonUserControl);

void ThirdPersonUserControl::Describe(engine::ClassBuilder<ThirdPersonUserControl>& c) {
    c.Field("m_CamForward", &ThirdPersonUserControl::m_CamForward);
    c.Field("crouch", &ThirdPersonUserControl::crouch);
    c.Field("m_Jump", &ThirdPersonUserControl::m_Jump);
    c.Field("HInput", &ThirdPersonUserControl::HInput);
    c.Field("VInput", &ThirdPersonUserControl::VInput);
}

void ThirdPersonUserControl::Started() {
    if (engine::Camera* main = engine::Camera::Main(GetRuntime())) {
        m_Cam = &main->GetTransform();
    } else {
        GetRuntime().GetLog().Warning(
            "Warning: no main camera found. Third person character needs a Camera tagged \"MainCamera\", for "
            "camera-relative controls.");
    }
    m_Character = GetComponent<engine::CharacterMotor>();
}

void ThirdPersonUserControl::Frame() {
    // A press is reported for a single frame, and a physics step need not run in that frame, so it
    // is latched here until PhysicsStep clears it.
    if (!m_Jump) m_Jump = GetRuntime().GetService<engine::Input>().ButtonWentDown("Jump");
}

void ThirdPersonUserControl::PhysicsStep() {
    if (engine::Transform* cam = m_Cam.Get()) {
        // Dropping y keeps a tilted camera from driving the character into the ground: (0, -0.6,
        // 0.8) becomes (0, 0, 0.8) and then (0, 0, 1). Looking straight down leaves length 0,
        // where dividing would give NaN.
        const engine::Vec3 f = cam->Forward() * engine::Vec3(1, 0, 1);
        const float len = glm::length(f);
        m_CamForward = len > 0 ? f / len : engine::Vec3(0);
        m_Move = VInput * m_CamForward + HInput * cam->Right();
    } else {
        m_Move = VInput * engine::kForward + HInput * engine::kRight;
    }
    if (GetRuntime().GetService<engine::Input>().KeyHeld(engine::Key::LeftShift)) m_Move *= 0.5f;
    m_Character->Move(m_Move, crouch, m_Jump);
    m_Jump = false;
}
