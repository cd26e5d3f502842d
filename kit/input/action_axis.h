// ActionAxis: an axis read as a button. Each query advances its state from
// the axis value of that moment, so a deflection held over several frames
// reads Down in its first frame, Press from the next, Up in the frame it
// ends and NONE after; a deflection of a single frame reads Down, then
// NONE. Several queries in one frame agree.
#pragma once

#include <string>

#include "engine/core/class_info.h"
#include "kit/input/input_enums.h"

namespace Tarrow {

struct ActionAxis {
    std::string axisName;
    EAxisSource axisSource = EAxisSource::InputManager;
    // Deflection beyond this counts as pressed.
    float threshold = 0;
    EAxisStateClamp axisStateClamp = EAxisStateClamp::NotClamped;

    // Run-time state: the last query's state, whether the deflection has been
    // held past its first frame, and the frames of the last Down and Up.
    EAxisState axisState = EAxisState::NONE;
    bool touchDown = false;
    int pressedFrame = -1;
    int releasedFrame = -1;

    // The state after a query reading `value` in frame `frame`.
    EAxisState Update(float value, int frame);

    static void Describe(engine::RecordBuilder<ActionAxis>& r);
};

}  // namespace Tarrow
