/*
 * Holds the authored side of a state machine: it reads parameters, states and transitions as
 * records, checks that the names in them fit together, and turns names into list positions for the
 * Animator. Records refer to each other by name only, and both searches give -1 for a name that is
 * not there. An Animator keeps the positions it was given, so the state list must not be reordered
 * while one is running on it.
 */
#include "engine/animation/animator_controller.h"

#include "engine/core/asset_class.h"
#include "engine/core/scene_object.h"  // reading references and records

namespace engine {

void AnimatorParameter::Describe(RecordBuilder<AnimatorParameter>& r) {
    r.Field("name", &AnimatorParameter::name);
    r.Field("type", &AnimatorParameter::type);
    r.Field("defaultValue", &AnimatorParameter::defaultValue);
}

void TransitionCondition::Describe(RecordBuilder<TransitionCondition>& r) {
    r.Field("parameter", &TransitionCondition::parameter);
    r.Field("mode", &TransitionCondition::mode);
    r.Field("threshold", &TransitionCondition::threshold);
}

void AnimatorTransition::Describe(RecordBuilder<AnimatorTransition>& r) {
    r.Field("fromAnyState", &AnimatorTransition::fromAnyState);
    r.Field("from", &AnimatorTransition::from);
    r.Field("to", &AnimatorTransition::to);
    r.Field("conditions", &AnimatorTransition::conditions);
    r.Field("hasExitTime", &AnimatorTransition::hasExitTime);
    r.Field("exitTime", &AnimatorTransition::exitTime);
    r.Field("duration", &AnimatorTransition::duration);
    r.Field("canTransitionToSelf", &AnimatorTransition::canTransitionToSelf);
}

void AnimatorState::Describe(RecordBuilder<AnimatorState>& r) {
    r.Field("name", &AnimatorState::name);
    r.Field("length", &AnimatorState::length);
    r.Field("speed", &AnimatorState::speed);
    r.Field("loop", &AnimatorState::loop);
    r.Field("speedParameter", &AnimatorState::speedParameter);
}

// Loaded quotes these field names in its messages, so a renamed field has to be changed there too.
void AnimatorController::Describe(RecordBuilder<AnimatorController>& r) {
    r.Name("AnimatorController");
    r.Field("parameters", &AnimatorController::parameters);
    r.Field("states", &AnimatorController::states);
    r.Field("transitions", &AnimatorController::transitions);
    r.Field("defaultState", &AnimatorController::defaultState);
}
ENGINE_REGISTER_ASSET(AnimatorController);

// The state machine skips what it cannot find at run time, so a misspelt
// name would only show as a transition that never fires: refuse it here.
std::string AnimatorController::Loaded() {
    auto at = [](const char* list, size_t i, const char* field) {
        return "field '" + std::string(list) + "[" + std::to_string(i) + "]." + field + "': ";
    };
    // The search returns the first match, so a different index means an earlier entry has the same
    // name: in a, b, a the third entry finds 0, not 2. Checking stops at the first problem, whose
    // text is returned.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            return at("parameters", i, "name") + "parameter '" + parameters[i].name + "' is declared twice";
    for (size_t i = 0; i < states.size(); ++i) {
        if (FindState(states[i].name) != static_cast<int>(i))
            return at("states", i, "name") + "state '" + states[i].name + "' is declared twice";
        if (!states[i].speedParameter.empty() && FindParameter(states[i].speedParameter) < 0)
            return at("states", i, "speedParameter") + "no parameter named '" + states[i].speedParameter +
                   "'";
    }
    if (!defaultState.empty() && FindState(defaultState) < 0)
        return "field 'defaultState': no state named '" + defaultState + "'";
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        // An any-state transition never uses its source name, so that may be left blank or stale.
        if (!t.fromAnyState && FindState(t.from) < 0)
            return at("transitions", i, "from") + "no state named '" + t.from + "'";
        if (FindState(t.to) < 0) return at("transitions", i, "to") + "no state named '" + t.to + "'";
        // The path names the nested entry, as in transitions[1].conditions[0].parameter. The
        // temporary string behind c_str lives until the whole return expression is done, and the
        // helper copies it before that.
        for (size_t c = 0; c < t.conditions.size(); ++c)
            if (FindParameter(t.conditions[c].parameter) < 0)
                return at("transitions", i, ("conditions[" + std::to_string(c) + "].parameter").c_str()) +
                       "no parameter named '" + t.conditions[c].parameter + "'";
    }
    return {};
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

// Gives -1 only when there are no states, which leaves the Animator idle. An unknown default name,
// possible in a controller that did not pass through Loaded, falls back to the first state.
int AnimatorController::DefaultStateIndex() const {
    if (states.empty()) return -1;
    const int i = defaultState.empty() ? 0 : FindState(defaultState);
    return i < 0 ? 0 : i;
}

}  // namespace engine
