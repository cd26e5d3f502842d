// InputSettings: the kit's input database, a data resource that names the
// game's actions and axes and says which keys, engine input axes and axes
// read as buttons drive each. Read on first use from the resource
// "InputSettings" and owned by the runtime's resources (read again with the
// next runtime); the static members below are the whole interface, which
// the input manager forwards and calls once per input update.
//
// Look-ups by name take the first entry of that name (exact, case-sensitive).
// A name the database lacks writes one error line on the engine log and the
// call does nothing else (polls answer false or 0):
//   "Axis <name> Not Found."         GetAxis, BindAxis, UnbindAxis
//   "Action <name> Not Found!"       GetAction
//   "ActionAxis <name> Not Found!"   GetActionAxis
//   "Action <name> Not Found."       BindAction, UnbindAction, BindActionAxis, UnbindActionAxis
// Without the resource (or with a broken one) the loading error is logged
// once and nothing is made in its place: every call does nothing.
// An axis read as a button changes its state only when it is queried: by
// GetAction, GetActionAxis or the Run steps. Main thread only.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "kit/input/input_data.h"

namespace engine {
class Input;
}

namespace Tarrow {

class InputSettings : public engine::Asset {
public:
    // The entries, in resource order; empty without the database.
    static std::span<const ActionData> ActionDB();
    static std::span<const AxisData> AxesDB();

    // The sum of the axis's engine input axes and key pairs (a pair reads
    // -1 while its negative key is held, else +1 while its positive one is),
    // clamped to [-1, 1] when it normalizes.
    static float GetAxis(std::string_view name);
    // Keys: one went down this frame (Down), is held (Press), went up this
    // frame (Up); failing that, axes: one is in that state, either way.
    static bool GetAction(std::string_view name, EActionEvent event);
    // Whether one of the action's axes is in exactly that state; false for
    // an action of type Key.
    static bool GetActionAxis(std::string_view name, EAxisState state);

    static void BindAction(std::string_view name, EActionEvent event, const Action& handler);
    static void UnbindAction(std::string_view name, EActionEvent event, const Action& handler);
    // Positive states bind to the action's axisPositiveEvents, negative ones
    // to axisNegativeEvents; NONE does nothing.
    static void BindActionAxis(std::string_view name, EAxisState state, const Action& handler);
    static void UnbindActionAxis(std::string_view name, EAxisState state, const Action& handler);
    static void BindAxis(std::string_view name, const BasicAction<float>& handler);
    static void UnbindAxis(std::string_view name, const BasicAction<float>& handler);

    // Dispatch, once per input update, in this order.
    // Every action's bound events, Down, Press, Up: once when a key is in
    // the event, once more when an axis is (a Mixed action may run twice).
    static void RunActions();
    // Every action but those of type Key: the first of its axes whose state
    // has a bound list runs it.
    static void RunActionAxis();
    // Every axis with a handler gets its value.
    static void RunAxis();

    static void Describe(engine::RecordBuilder<InputSettings>& r);

private:
    // The loaded database, read when there is none yet; null when it cannot be.
    static InputSettings* Instance();

    // The named action, or null after the binding operations' not-found line.
    static ActionData* BindingTarget(std::string_view name);
    ActionData* FindAction(std::string_view name);
    AxisData* FindAxis(std::string_view name);
    float ValueOf(const AxisData& axis, engine::Input* input) const;
    // The axis value by name, or 0 after the not-found line.
    float ValueOf(std::string_view name, engine::Input* input);
    EAxisState Query(ActionAxis& axis, engine::Input* input);
    bool AnyAxisIn(ActionData& action, EActionEvent event, engine::Input* input);

    std::vector<ActionData> m_actionDatabase;
    std::vector<AxisData> m_axesDatabase;

    static engine::Ref<InputSettings> s_instance;
};

}  // namespace Tarrow
