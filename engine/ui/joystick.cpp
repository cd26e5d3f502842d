/*
 * Turns the pointer position into a deflection of at most length 1, kept unsnapped in m_input, and
 * moves the handle to match. Snapping is applied when Direction() is read, so the handle follows
 * the raw deflection.
 */
#include "engine/ui/joystick.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"

namespace engine {

UiRect* Joystick::Background() const {
    if (UiRect* b = background.Get()) return b;
    return GetComponent<UiRect>();
}

void Joystick::Follow(Vec2 pointer) {
    UiRect* bg = Background();
    if (!bg) return;
    const ScreenRect& r = bg->LastRect();
    const Vec2 radius = r.size * 0.5f;
    // Written as a negation so that NaN sizes are caught along with zero ones before the division
    // below.
    if (!(radius.x > 0 && radius.y > 0)) return Reset();

    Vec2 in = (pointer - r.Center()) / radius;
    if (axes == JoystickAxes::Horizontal) in.y = 0;
    if (axes == JoystickAxes::Vertical) in.x = 0;
    const float length = glm::length(in);
    const float dead = std::min(std::fabs(deadZone), 1.0f);
    if (!(length > dead))
        in = Vec2(0);
    else if (length > 1)
        in /= length;
    m_input = in;

    // Divides by the scale to turn pixels into canvas units: full deflection on a 100 pixel radius
    // at scale 2 moves the handle 50 units.
    if (UiRect* h = handle.Get()) h->anchoredPosition = in * radius * std::fabs(handleRange) / bg->Scale();
}

void Joystick::Reset() {
    m_input = Vec2(0);
    if (UiRect* h = handle.Get()) h->anchoredPosition = Vec2(0);
}

// For an input of (0.3, 0.9) the angle is about 18 degrees, so x snaps to 0 and y to 1. A nonzero
// value, being a component of m_input, also guarantees a nonzero length to divide by.
float Joystick::Snap(float value, bool horizontal) const {
    if (value == 0) return 0;
    const float sign = value > 0 ? 1.0f : -1.0f;
    if (axes != JoystickAxes::Both) return sign;
    // Angle from straight up, 0..180 degrees: near vertical the x component
    // snaps to 0, near horizontal the y component does.
    const float angle = glm::degrees(std::acos(std::clamp(m_input.y / glm::length(m_input), -1.0f, 1.0f)));
    if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

Vec2 Joystick::Direction() const {
    Vec2 d = m_input;
    if (snapHorizontal) d.x = Snap(m_input.x, true);
    // Snaps from m_input, not d, so the result for x cannot shift the angle used for y.
    if (snapVertical) d.y = Snap(m_input.y, false);
    // Snapping both axes of a diagonal gives (1, 1): keep it a direction.
    const float length = glm::length(d);
    return length > 1 ? d / length : d;
}

void Joystick::Describe(ClassBuilder<Joystick>& c) {
    c.Name("Joystick");
    c.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axes", &Joystick::axes)
        .Field("snapHorizontal", &Joystick::snapHorizontal)
        .Field("snapVertical", &Joystick::snapVertical)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

ENGINE_REGISTER_CLASS(Joystick);

}  // namespace engine
