#include "game/player/fixed_touch_field.h"

#include "engine/core/runtime.h"
#include "engine/input/input.h"

ENGINE_REGISTER_CLASS(FixedTouchField);

void FixedTouchField::Describe(engine::ClassBuilder<FixedTouchField>& c) {
    c.Field("TouchDist", &FixedTouchField::TouchDist);
    c.Field("PointerOld", &FixedTouchField::PointerOld);
    c.Field("PointerId", &FixedTouchField::PointerId);
    c.Field("Pressed", &FixedTouchField::Pressed);
}

void FixedTouchField::Frame() {
    if (!Pressed) {
        TouchDist = {0, 0};
        return;
    }
    engine::Input& input = GetRuntime().GetService<engine::Input>();
    // The pointer id is used as an index into the touch list, as the field
    // always has; anything outside it (the mouse) reads the mouse position.
    engine::Vec2 now;
    if (PointerId >= 0 && PointerId < input.TouchCount())
        now = input.TouchAt(PointerId).position;
    else
        now = input.PointerPosition();
    TouchDist = now - PointerOld;
    PointerOld = now;
}

void FixedTouchField::PointerDown(const engine::PointerEvent& e) {
    Pressed = true;
    PointerId = e.pointerId;
    PointerOld = e.position;
}

void FixedTouchField::PointerUp(const engine::PointerEvent&) {
    Pressed = false;
}
