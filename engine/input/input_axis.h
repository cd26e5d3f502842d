// InputAxis: one data-configured virtual axis or button of the input
// service. Several entries may share a name (keys and a joystick stick for
// "MoveX"); the reading with the largest magnitude wins.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/input/key.h"

namespace engine {

enum class InputAxisType {
    KeyOrButton,    // driven by the positive/negative keys; also readable as a button
    PointerMotion,  // pointer movement this frame: axis 0 x, 1 y, 2 scroll
    Joystick,       // a fed device axis (InputFeed::SetJoystickAxis)
};
template <>
struct EnumNames<InputAxisType> {
    static constexpr std::array<std::pair<InputAxisType, const char*>, 3> values{
        {{InputAxisType::KeyOrButton, "KeyOrButton"},
         {InputAxisType::PointerMotion, "PointerMotion"},
         {InputAxisType::Joystick, "Joystick"}}};
};

struct InputAxis {
    std::string name;
    Key negativeKey = Key::None;
    Key positiveKey = Key::None;
    Key altNegativeKey = Key::None;
    Key altPositiveKey = Key::None;
    // Units per second the value falls back to 0 when no key is held.
    float gravity = 3;
    // Units per second the value moves towards a held key; the scale of
    // pointer motion and joystick readings.
    float sensitivity = 3;
    // Readings of smaller magnitude count as 0.
    float deadZone = 0.001f;
    // Pressing the opposite direction jumps the value to 0 first.
    bool snap = false;
    bool invert = false;
    InputAxisType type = InputAxisType::KeyOrButton;
    int axis = 0;  // which pointer or joystick axis

    static void Describe(RecordBuilder<InputAxis>& r);
};

// The table that a fresh input service starts with: "MoveX",
// "MoveY", "Fire", "AltFire", "Special", "Jump", "LookX", "LookY",
// "Scroll", "Confirm", "Back".
std::vector<InputAxis> DefaultInputAxes();

}  // namespace engine
