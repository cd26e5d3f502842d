// The entries of the input database: an action (keys and axes that drive
// it, and its handlers) and an axis (engine input axes and key pairs that
// make its value, and its handlers). Only the data fields are read from the
// resource; the handlers and the axis states are run-time state.
#pragma once

#include <string>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/input/key.h"
#include "kit/input/action_axis.h"
#include "kit/input/action_events.h"
#include "kit/input/input_enums.h"

namespace Tarrow {

struct ActionData {
    std::string name;
    EActionType type = EActionType::Key;
    // For types Key and Mixed.
    std::vector<engine::Key> keys;
    // For types Axis and Mixed.
    std::vector<ActionAxis> actionAxes;

    ActionEvents actionEvents;
    // Handlers of its axes' positive and negative states.
    ActionEvents axisPositiveEvents;
    ActionEvents axisNegativeEvents;

    static void Describe(engine::RecordBuilder<ActionData>& r);
};

struct CustomKeys {
    engine::Key negativeKey = engine::Key::None;
    engine::Key positiveKey = engine::Key::None;

    static void Describe(engine::RecordBuilder<CustomKeys>& r);
};

struct AxisData {
    std::string name;
    EAxisType type = EAxisType::Native;
    // Engine input axes, summed (types Native and Mixed).
    std::vector<std::string> nativeAxes;
    // Key pairs, each -1, +1 or 0 (types Custom and Mixed).
    std::vector<CustomKeys> customKeys;
    // Clamp the sum to [-1, 1].
    bool normalize = false;

    bool useIt = false;
    AxisHandler axisHandler;

    static void Describe(engine::RecordBuilder<AxisData>& r);
};

}  // namespace Tarrow
