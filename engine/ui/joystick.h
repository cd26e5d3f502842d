// Joystick: the on-screen stick with a fixed base. While a pointer holds
// it, its direction is the pointer's offset from the centre of the
// background rectangle divided by the background's half size (in screen
// pixels, so the canvas scale is included); inside the dead zone it is
// (0, 0), and longer than 1 it is normalised. Releasing the pointer resets
// it to (0, 0) and recentres the handle. The axis option keeps one axis
// only; per-axis snapping turns a component into -1, 0 or 1 (by the
// direction's angle when both axes count). Direction() is never longer than
// 1 and changes only while the UI event service dispatches (frame phase 3),
// so every read within a frame sees the same value.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_rect.h"

namespace engine {

enum class JoystickAxes { Both, Horizontal, Vertical };
template <>
struct EnumNames<JoystickAxes> {
    static constexpr std::array<std::pair<JoystickAxes, const char*>, 3> values{
        {{JoystickAxes::Both, "Both"},
         {JoystickAxes::Horizontal, "Horizontal"},
         {JoystickAxes::Vertical, "Vertical"}}};
};

class Joystick : public Component, public PointerHandler {
public:
    // How far the handle travels, as a fraction of the background's half size.
    float handleRange = 1;
    // Deflections up to this length read (0, 0); read as its magnitude, at most 1.
    float deadZone = 0;
    JoystickAxes axes = JoystickAxes::Both;
    bool snapHorizontal = false;
    bool snapVertical = false;
    // The base; empty means the UiRect on this object.
    Ref<UiRect> background;
    // Moved with the pointer (its anchored position), recentred on release.
    Ref<UiRect> handle;

    Vec2 Direction() const;
    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    // The deflection before snapping.
    Vec2 RawInput() const { return m_input; }

    void PointerDown(const PointerEvent& e) override { Follow(e.position); }
    void Drag(const PointerEvent& e) override { Follow(e.position); }
    void PointerUp(const PointerEvent&) override { Reset(); }
    void Disabled() override { Reset(); }

    static void Describe(ClassBuilder<Joystick>& c);

private:
    void Follow(Vec2 pointer);
    void Reset();
    float Snap(float value, bool horizontal) const;
    UiRect* Background() const;
    Vec2 m_input{0};
};

}  // namespace engine
