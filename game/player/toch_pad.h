// TochPad: a rate-control look. Each physics step, every moved touch turns
// the camera by its offset from where the last finger went down; the start
// touch is shared by all fingers.
#pragma once

#include "engine/core/scene_object.h"
#include "engine/input/touch.h"
#include "engine/render/camera.h"

class TochPad : public engine::Component {
public:
    float speed = 0.5f;
    float dir = -1;
    engine::Ref<engine::Camera> cam;

    void Started() override;
    void PhysicsStep() override;

    static void Describe(engine::ClassBuilder<TochPad>& c);

private:
    engine::Touch initTouch{};
    float rotX = 0;
    float rotY = 0;
};
