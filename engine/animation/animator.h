// Animator: drives a state machine (an AnimatorController) from named
// parameters that game code sets: floats (at once, or damped towards a
// target), ints, bools and triggers. It advances itself late in each frame
// by the game-time frame step times `speed`: the current state's normalised
// time grows, and the first transition whose conditions hold (any-state
// transitions first, then the current state's, in the controller's order)
// starts; after its duration the target becomes the current state.
//
// With a controller, a name it does not declare (or a setter of the wrong
// type) logs one warning per name and is ignored; getters answer 0 / false.
// Without a controller the animator has no states and creates a parameter
// on its first set, so scenes without authored state machines still record
// what game code sets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

class Animator : public Component {
public:
    Ref<AnimatorController> controller;
    float speed = 1;  // playback speed of the whole state machine
    bool applyRootMotion = false;

    // --- Parameters.
    void SetFloat(std::string_view name, float value);
    // Moves the parameter towards value by critically damped smoothing over
    // about dampTime seconds, advanced by deltaTime (call once per step).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name);
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name);
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // --- States.
    // Jumps to a state at a normalised time, ending any transition.
    void Play(std::string_view stateName, float normalizedTime = 0);
    // "" when there is no controller or it has no states.
    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
    // Normalised time of the current state: 1 per clip length played (keeps growing).
    float NormalizedTime() const { return m_time; }
    bool IsInTransition() const { return m_next >= 0; }
    const std::string& NextStateName() const;

    // Advances the state machine by dt seconds (before `speed`).
    void Advance(float dt);

    void Created() override;
    void LateFrame() override;
    static void Describe(ClassBuilder<Animator>& c);

private:
    struct Param {
        std::string name;
        ParameterType type;
        float value = 0;  // ints, bools and triggers too
        float dampSpeed = 0;
    };
    Param* Lookup(std::string_view name, ParameterType type, bool create);
    void Warn(std::string_view name, const std::string& text);
    void Bind();
    bool Holds(const TransitionCondition& c) const;
    bool CanTake(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t, int target);
    float StateRate(int state) const;

    std::vector<Param> m_params;
    std::vector<std::string> m_reported;
    ObjectId m_boundId;  // the controller the parameters and state were built from
    int m_state = -1;
    int m_next = -1;
    float m_time = 0;
    float m_nextTime = 0;
    float m_transitionElapsed = 0;
    float m_transitionDuration = 0;
};

}  // namespace engine
