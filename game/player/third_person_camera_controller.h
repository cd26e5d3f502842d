// ThirdPersonCameraController: late in each frame logs the x of the camera's
// rotation and turns the camera to look at its target. CameraSeethroughwall
// is an empty component scenes may carry.
#pragma once

#include "engine/core/scene_object.h"
#include "game/player/fixed_touch_field.h"

class ThirdPersonCameraController : public engine::Component {
public:
    float RotationSpeed = 1;  // read by no step
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> Player;  // read by no step
    engine::Ref<FixedTouchField> touch;     // read by no step
    engine::Ref<engine::Transform> Obstruction;

    void Started() override;
    void LateFrame() override;
    // The wall step: makes a wall between camera and target shadows-only and
    // slides the camera. No frame step runs it; scenes may bind it.
    void ViewObstructed();

    static void Describe(engine::ClassBuilder<ThirdPersonCameraController>& c);

private:
    float MouseX = 0;
    float MouseY = 0;
    float zoomSpeed = 2;
};

class CameraSeethroughwall : public engine::Component {
public:
    static void Describe(engine::ClassBuilder<CameraSeethroughwall>&) {}
};
