// MyScriptMovement: each frame copies the on-screen controls into the
// character's input fields, turns the character by the touch field's
// horizontal drag (one degree per pixel) and pitches the camera by its
// vertical drag, clamped to [-1.8, 0.8] degrees a frame.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/ui/joystick.h"
#include "game/player/fixed_button.h"
#include "game/player/fixed_touch_field.h"

class ThirdPersonUserControl;

class MyScriptMovement : public engine::Component {
public:
    engine::Ref<engine::Joystick> Movejoystick;
    engine::Ref<FixedTouchField> TouchField;
    engine::Ref<engine::Camera> cam;
    engine::Ref<FixedButton> fixedButton;

    void Started() override;
    void Frame() override;

    static void Describe(engine::ClassBuilder<MyScriptMovement>& c);

private:
    engine::Ref<ThirdPersonUserControl> controler;
};
