/*
 * Answers polls about named actions and axes and runs the handlers bound to them, all out of one
 * shared database object. The handlers are stored in the entries themselves, beside the data, and
 * the Run steps walk the entries to call them. Polling and dispatch both reach the button state of
 * an axis through Query, which updates the state it reports, so which axes get queried matters as
 * much as the answer.
 */
#include "kit/input/input_settings.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/assets/resources.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"

namespace Tarrow {

engine::Ref<InputSettings> InputSettings::s_instance;

namespace {

constexpr EActionEvent kEvents[] = {EActionEvent::Down, EActionEvent::Press, EActionEvent::Up};

engine::Input* CurrentInput() {
    engine::Runtime* rt = engine::Runtime::Current();
    return rt ? rt->FindService<engine::Input>() : nullptr;
}

void ReportMissing(const char* kind, std::string_view name, const char* end) {
    if (engine::Runtime* rt = engine::Runtime::Current())
        rt->GetLog().Error(std::string(kind) + " " + std::string(name) + " Not Found" + end);
}

bool UsesKeys(EActionType t) {
    return t == EActionType::Key || t == EActionType::Mixed;
}
bool UsesAxes(EActionType t) {
    return t == EActionType::Axis || t == EActionType::Mixed;
}

bool KeyIn(const engine::Input& input, engine::Key key, EActionEvent event) {
    switch (event) {
        case EActionEvent::Down:
            return input.KeyWentDown(key);
        case EActionEvent::Press:
            return input.KeyHeld(key);
        case EActionEvent::Up:
            return input.KeyWentUp(key);
    }
    return false;
}

// One key in the event is enough, so with two keys on an action, Up is reported when either goes
// up, even while the other is held.
bool AnyKeyIn(const ActionData& action, EActionEvent event, const engine::Input* input) {
    return input && std::any_of(action.keys.begin(), action.keys.end(),
                                [&](engine::Key k) { return KeyIn(*input, k, event); });
}

bool IsPositive(EAxisState s) {
    return s == EAxisState::PositiveDown || s == EAxisState::PositivePress || s == EAxisState::PositiveUp;
}

// The event an axis state stands for, either way; nothing for NONE.
std::optional<EActionEvent> EventOf(EAxisState s) {
    switch (s) {
        case EAxisState::PositiveDown:
        case EAxisState::NegativeDown:
            return EActionEvent::Down;
        case EAxisState::PositivePress:
        case EAxisState::NegativePress:
            return EActionEvent::Press;
        case EAxisState::PositiveUp:
        case EAxisState::NegativeUp:
            return EActionEvent::Up;
        case EAxisState::NONE:
            break;
    }
    return std::nullopt;
}

// The events record and event a state binds to; null for NONE.
ActionEvents* AxisEventsOf(ActionData& action, EAxisState state) {
    // This test has to come first: IsPositive is false for NONE as well as for the negative
    // states, so NONE would otherwise pick the negative set. A non-null result also promises
    // callers that EventOf(state) holds a value they can dereference.
    if (!EventOf(state)) return nullptr;
    return IsPositive(state) ? &action.axisPositiveEvents : &action.axisNegativeEvents;
}

}  // namespace

void InputSettings::Describe(engine::RecordBuilder<InputSettings>& r) {
    r.Name("Tarrow.InputSettings");
    r.Field("actionDatabase", &InputSettings::m_actionDatabase)
        .Field("axesDatabase", &InputSettings::m_axesDatabase);
}
ENGINE_REGISTER_RESOURCE(InputSettings, "InputSettings");

InputSettings* InputSettings::Instance() {
    return engine::SharedResource(s_instance, "InputSettings");
}

std::span<const ActionData> InputSettings::ActionDB() {
    if (const InputSettings* db = Instance()) return db->m_actionDatabase;
    return {};
}

std::span<const AxisData> InputSettings::AxesDB() {
    if (const InputSettings* db = Instance()) return db->m_axesDatabase;
    return {};
}

ActionData* InputSettings::FindAction(std::string_view name) {
    for (ActionData& a : m_actionDatabase)
        if (a.name == name) return &a;
    return nullptr;
}

AxisData* InputSettings::FindAxis(std::string_view name) {
    for (AxisData& a : m_axesDatabase)
        if (a.name == name) return &a;
    return nullptr;
}

// --- Values and states.

float InputSettings::ValueOf(const AxisData& axis, engine::Input* input) const {
    if (!input) return 0;
    float value = 0;
    if (axis.type == EAxisType::Native || axis.type == EAxisType::Mixed)
        for (const std::string& native : axis.nativeAxes) value += input->Axis(native);
    if (axis.type == EAxisType::Custom || axis.type == EAxisType::Mixed) {
        for (const CustomKeys& pair : axis.customKeys) {
            if (input->KeyHeld(pair.negativeKey))
                value -= 1;
            else if (input->KeyHeld(pair.positiveKey))
                value += 1;
        }
    }
    // With native axes at 0.5 and 0.8, a Mixed axis sums to 1.3, which normalizing cuts to 1.
    // Holding one pair's negative key brings the sum to 0.3, which is in range and stays as it is.
    // Clamping the total rather than each part lets opposite inputs cancel first.
    return axis.normalize ? std::clamp(value, -1.0f, 1.0f) : value;
}

float InputSettings::ValueOf(std::string_view name, engine::Input* input) {
    if (const AxisData* axis = FindAxis(name)) return ValueOf(*axis, input);
    ReportMissing("Axis", name, ".");
    return 0;
}

EAxisState InputSettings::Query(ActionAxis& axis, engine::Input* input) {
    // An InputManager axis is looked up by name in this same database, so a name it lacks logs the
    // not-found line at every query and reads as 0. A native axis bypasses the database and its
    // clamping.
    const float value = axis.axisSource == EAxisSource::InputManager ? ValueOf(axis.axisName, input)
                        : input                                      ? input->Axis(axis.axisName)
                                                                     : 0.0f;
    return axis.Update(value, input ? static_cast<int>(input->FrameCount()) : 0);
}

// The first axis that matches ends the search, and those after it are not queried by this call. A
// resting axis matches nothing, because EventOf gives an empty optional, which never equals an
// event.
bool InputSettings::AnyAxisIn(ActionData& action, EActionEvent event, engine::Input* input) {
    for (ActionAxis& axis : action.actionAxes)
        if (EventOf(Query(axis, input)) == event) return true;
    return false;
}

// --- Polling.

float InputSettings::GetAxis(std::string_view name) {
    InputSettings* db = Instance();
    return db ? db->ValueOf(name, CurrentInput()) : 0.0f;
}

bool InputSettings::GetAction(std::string_view name, EActionEvent event) {
    InputSettings* db = Instance();
    if (!db) return false;
    ActionData* action = db->FindAction(name);
    if (!action) {
        ReportMissing("Action", name, "!");
        return false;
    }
    engine::Input* input = CurrentInput();
    // A key match returns before the axes are queried, so on a Mixed action their states are left
    // alone by this call.
    if (UsesKeys(action->type) && AnyKeyIn(*action, event, input)) return true;
    return UsesAxes(action->type) && db->AnyAxisIn(*action, event, input);
}

bool InputSettings::GetActionAxis(std::string_view name, EAxisState state) {
    InputSettings* db = Instance();
    if (!db) return false;
    ActionData* action = db->FindAction(name);
    if (!action) {
        ReportMissing("ActionAxis", name, "!");
        return false;
    }
    if (action->type == EActionType::Key) return false;
    engine::Input* input = CurrentInput();
    for (ActionAxis& axis : action->actionAxes)
        if (db->Query(axis, input) == state) return true;
    return false;
}

// --- Binding.

ActionData* InputSettings::BindingTarget(std::string_view name) {
    InputSettings* db = Instance();
    if (!db) return nullptr;
    ActionData* action = db->FindAction(name);
    if (!action) ReportMissing("Action", name, ".");
    return action;
}

void InputSettings::BindAction(std::string_view name, EActionEvent event, const Action& handler) {
    if (ActionData* action = BindingTarget(name)) action->actionEvents.Bind(event, handler);
}

void InputSettings::UnbindAction(std::string_view name, EActionEvent event, const Action& handler) {
    if (ActionData* action = BindingTarget(name)) action->actionEvents.Unbind(event, handler);
}

void InputSettings::BindActionAxis(std::string_view name, EAxisState state, const Action& handler) {
    if (ActionData* action = BindingTarget(name))
        if (ActionEvents* events = AxisEventsOf(*action, state)) events->Bind(*EventOf(state), handler);
}

void InputSettings::UnbindActionAxis(std::string_view name, EAxisState state, const Action& handler) {
    if (ActionData* action = BindingTarget(name))
        if (ActionEvents* events = AxisEventsOf(*action, state)) events->Unbind(*EventOf(state), handler);
}

void InputSettings::BindAxis(std::string_view name, const BasicAction<float>& handler) {
    InputSettings* db = Instance();
    // An empty handler leaves before the look-up, so useIt is not raised for a list with nothing
    // in it, and an unknown name goes unreported in that case.
    if (!db || !handler) return;
    AxisData* axis = db->FindAxis(name);
    if (!axis) return ReportMissing("Axis", name, ".");
    axis->useIt = true;
    axis->axisHandler.Bind(handler);
}

void InputSettings::UnbindAxis(std::string_view name, const BasicAction<float>& handler) {
    InputSettings* db = Instance();
    if (!db) return;
    AxisData* axis = db->FindAxis(name);
    if (!axis) return ReportMissing("Axis", name, ".");
    // The flag drops only when the list was emptied. With two handlers bound, Unbind answers
    // false, both stay, and the axis goes on being dispatched.
    if (axis->axisHandler.Unbind(handler)) axis->useIt = false;
}

// --- Dispatch.

void InputSettings::RunActions() {
    InputSettings* db = Instance();
    if (!db) return;
    engine::Input* input = CurrentInput();
    for (ActionData& action : db->m_actionDatabase) {
        for (EActionEvent event : kEvents) {
            // Events without a handler are skipped before any key or axis is read, so an unbound
            // event causes no axis query here.
            if (!action.actionEvents.Uses(event)) continue;
            const ActionHandler& handlers = *action.actionEvents.HandlerOf(event);
            if (UsesKeys(action.type) && AnyKeyIn(action, event, input)) handlers.Invoke();
            // The axes are queried again for each bound event, so an action with all three bound
            // may query one axis three times in a run.
            if (UsesAxes(action.type) && db->AnyAxisIn(action, event, input)) handlers.Invoke();
        }
    }
}

void InputSettings::RunActionAxis() {
    InputSettings* db = Instance();
    if (!db) return;
    engine::Input* input = CurrentInput();
    for (ActionData& action : db->m_actionDatabase) {
        if (action.type == EActionType::Key) continue;
        for (ActionAxis& axis : action.actionAxes) {
            const EAxisState state = db->Query(axis, input);
            const ActionEvents* events = AxisEventsOf(action, state);
            // An axis at rest or in a state with no handler is passed over, and the next one gets
            // its turn. If the first axis is in PositiveDown, unbound, and the second in
            // NegativePress, bound, the second runs its list and a third is not queried.
            if (!events || !events->Uses(*EventOf(state))) continue;
            events->HandlerOf(*EventOf(state))->Invoke();
            break;
        }
    }
}

// Handlers run at every dispatch, not only on a change, and receive 0 when there is no input
// service.
void InputSettings::RunAxis() {
    InputSettings* db = Instance();
    if (!db) return;
    engine::Input* input = CurrentInput();
    for (const AxisData& axis : db->m_axesDatabase)
        if (axis.useIt) axis.axisHandler.Invoke(db->ValueOf(axis, input));
}

}  // namespace Tarrow
