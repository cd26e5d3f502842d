// AnimatorController: the data of a small animation state machine, shared by
// the animators that use it: parameters with their defaults, named states
// with a clip length and speed, and transitions between states (or from any
// state) taken when all their conditions hold, optionally only after an exit
// time, blending over a duration.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // bools and triggers: non-zero is set
};

enum class ConditionMode {
    Greater,   // parameter > threshold
    Less,      // parameter < threshold
    Equals,    // parameter == threshold (ints and floats)
    NotEqual,  // parameter != threshold
    IsTrue,    // bool set, or trigger pending (a transition taken consumes the trigger)
    IsFalse,   // bool clear
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0;
};

struct AnimatorTransition {
    bool fromAnyState = false;
    std::string from;  // source state's name, unless fromAnyState
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state from which the transition may start
    float duration = 0;  // seconds of blending before the target becomes current
    bool canTransitionToSelf = false;  // for any-state transitions into the current state
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of the state's clip
    float speed = 1;
    bool loop = true;
    std::string speedParameter;  // float parameter multiplying the speed; "" for none
};

class AnimatorController : public Asset {
public:
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  // "" for the first state

    // Index of a state or parameter by name, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int DefaultStateIndex() const;
};

}  // namespace engine
