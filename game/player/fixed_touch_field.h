// FixedTouchField: a screen area that reports how far the pointer holding it
// moved since the previous frame ((0, 0) while not held).
#pragma once

#include "engine/core/component.h"
#include "engine/math/types.h"
#include "engine/ui/pointer_event.h"

class FixedTouchField : public engine::Component, public engine::PointerHandler {
public:
    engine::Vec2 TouchDist{0};
    engine::Vec2 PointerOld{0};
    bool Pressed = false;

    void Frame() override;
    void PointerDown(const engine::PointerEvent& e) override;
    void PointerUp(const engine::PointerEvent& e) override;

    static void Describe(engine::ClassBuilder<FixedTouchField>& c);

protected:
    int PointerId = 0;
};
