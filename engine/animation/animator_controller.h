// AnimatorController: the data of a small animation state machine, shared by
// the animators that use it: parameters with their defaults, named states
// with a clip length and speed, and transitions between states (or from any
// state) taken when all their conditions hold, optionally only after an exit
// time, blending over a duration. Scene data that names a state or a
// parameter the controller does not declare is refused when it is loaded.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/data_codec.h"

namespace engine {

enum class ParameterType { Float, Int, Bool, Trigger };
template <>
struct EnumNames<ParameterType> {
    static constexpr std::array<std::pair<ParameterType, const char*>, 4> values{
        {{ParameterType::Float, "Float"},
         {ParameterType::Int, "Int"},
         {ParameterType::Bool, "Bool"},
         {ParameterType::Trigger, "Trigger"}}};
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Float;
    float defaultValue = 0;  // bools and triggers: non-zero is set
    static void Describe(RecordBuilder<AnimatorParameter>& r);
};

enum class ConditionMode {
    Greater,   // parameter > threshold
    Less,      // parameter < threshold
    Equals,    // parameter == threshold (ints and floats)
    NotEqual,  // parameter != threshold
    IsTrue,    // bool set, or trigger pending (a transition taken consumes the trigger)
    IsFalse,   // bool clear
};
template <>
struct EnumNames<ConditionMode> {
    static constexpr std::array<std::pair<ConditionMode, const char*>, 6> values{
        {{ConditionMode::Greater, "Greater"},
         {ConditionMode::Less, "Less"},
         {ConditionMode::Equals, "Equals"},
         {ConditionMode::NotEqual, "NotEqual"},
         {ConditionMode::IsTrue, "IsTrue"},
         {ConditionMode::IsFalse, "IsFalse"}}};
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0;
    static void Describe(RecordBuilder<TransitionCondition>& r);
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
    static void Describe(RecordBuilder<AnimatorTransition>& r);
};

struct AnimatorState {
    std::string name;
    float length = 1;  // seconds of the state's clip
    float speed = 1;
    bool loop = true;
    std::string speedParameter;  // float parameter multiplying the speed; "" for none
    static void Describe(RecordBuilder<AnimatorState>& r);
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

    std::string Loaded() override;
    static void Describe(RecordBuilder<AnimatorController>& r);
};

}  // namespace engine
