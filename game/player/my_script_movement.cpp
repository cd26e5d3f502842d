#include "game/player/my_script_movement.h"

#include <algorithm>

#include "engine/math/rotation.h"
#include "game/player/third_person_user_control.h"

ENGINE_REGISTER_CLASS(MyScriptMovement);

void MyScriptMovement::Describe(engine::ClassBuilder<MyScriptMovement>& c) {
    c.Field("Movejoystick", &MyScriptMovement::Movejoystick);
    c.Field("TouchField", &MyScriptMovement::TouchField);
    c.Field("cam", &MyScriptMovement::cam);
    c.Field("fixedButton", &MyScriptMovement::fixedButton);
}

void MyScriptMovement::Started() {
    controler = GetComponent<ThirdPersonUserControl>();
}

void MyScriptMovement::Frame() {
    controler->crouch = fixedButton->Crouch;
    controler->m_Jump = fixedButton->Pressed;
    // Both axes are negated: the stick pushed fully up gives VInput -1.
    controler->HInput = -Movejoystick->Direction().x;
    controler->VInput = -Movejoystick->Direction().y;
    // The quaternion's x and z are fed in as Euler degrees, as the turn always
    // has; they stay 0 for the upright character, so this is a pure yaw.
    engine::Transform& self = GetTransform();
    const engine::Quat q = self.Rotation();
    self.Rotate(engine::Vec3(q.x, TouchField->TouchDist.x, q.z), engine::Space::Self);
    const float pitch = std::clamp(TouchField->TouchDist.y, -1.8f, 0.8f);
    cam->GetTransform().Rotate(engine::Vec3(pitch, q.x, q.z), engine::Space::Self);
}
