/*
 * Builds the default table of virtual axes and registers the fields of InputAxis, under their data
 * names, with a record builder. The helpers start from the header's defaults and overwrite what
 * their kind of axis needs, so a changed default reaches the axes that leave that field alone.
 * "MoveX" and "MoveY" are entered twice, once for keys and once for a joystick.
 */
#include "engine/input/input_axis.h"

namespace engine {

void InputAxis::Describe(RecordBuilder<InputAxis>& r) {
    r.Name("InputAxis");
    r.Field("name", &InputAxis::name)
        .Field("negativeKey", &InputAxis::negativeKey)
        .Field("positiveKey", &InputAxis::positiveKey)
        .Field("altNegativeKey", &InputAxis::altNegativeKey)
        .Field("altPositiveKey", &InputAxis::altPositiveKey)
        .Field("gravity", &InputAxis::gravity)
        .Field("sensitivity", &InputAxis::sensitivity)
        .Field("deadZone", &InputAxis::deadZone)
        .Field("snap", &InputAxis::snap)
        .Field("invert", &InputAxis::invert)
        .Field("type", &InputAxis::type)
        .Field("axis", &InputAxis::axis);
}

namespace {

// Type, rates and dead zone keep their defaults, so at 3 units per second a full unit takes about
// a third of a second.
InputAxis KeyAxis(std::string name, Key neg, Key pos, Key altNeg, Key altPos, bool snap) {
    InputAxis a;
    a.name = std::move(name);
    a.negativeKey = neg;
    a.positiveKey = pos;
    a.altNegativeKey = altNeg;
    a.altPositiveKey = altPos;
    a.snap = snap;
    return a;
}

// A button reacts at once: the large rates make its value jump to 0 or 1.
InputAxis ButtonAxis(std::string name, Key key, Key alt) {
    // Both negative keys stay None, which leaves the button a positive side only.
    InputAxis a = KeyAxis(std::move(name), Key::None, key, Key::None, alt, false);
    // At 1000 units per second a full unit takes one millisecond, less than a usual frame.
    a.gravity = 1000;
    a.sensitivity = 1000;
    return a;
}

InputAxis MotionAxis(std::string name, int axis) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxisType::PointerMotion;
    a.axis = axis;
    a.gravity = 0;
    a.sensitivity = 0.1f;
    a.deadZone = 0;
    return a;
}

InputAxis StickAxis(std::string name, int axis, bool invert) {
    InputAxis a;
    a.name = std::move(name);
    a.type = InputAxisType::Joystick;
    a.axis = axis;
    a.gravity = 0;
    a.sensitivity = 1;
    // A stick at rest seldom reads exactly 0; a reading of 0.1 counts as 0 here.
    a.deadZone = 0.19f;
    a.invert = invert;
    return a;
}

}  // namespace

std::vector<InputAxis> DefaultInputAxes() {
    return {
        KeyAxis("MoveX", Key::Left, Key::Right, Key::A, Key::D, true),
        KeyAxis("MoveY", Key::Down, Key::Up, Key::S, Key::W, true),
        ButtonAxis("Fire", Key::LeftCtrl, Key::Mouse0),
        ButtonAxis("AltFire", Key::LeftAlt, Key::Mouse1),
        ButtonAxis("Special", Key::LeftShift, Key::Mouse2),
        ButtonAxis("Jump", Key::Space, Key::None),
        MotionAxis("LookX", 0),
        MotionAxis("LookY", 1),
        MotionAxis("Scroll", 2),
        StickAxis("MoveX", 0, false),
        StickAxis("MoveY", 1, false),
        ButtonAxis("Confirm", Key::Return, Key::Space),
        ButtonAxis("Back", Key::Escape, Key::None),
    };
}

}  // namespace engine
