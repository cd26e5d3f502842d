/*
 * Runs the state machine of an AnimatorController on one object. Bind copies the controller's
 * parameters and picks the start state; the setters write those copies through Lookup, and
 * Advance, called late in each frame, moves the state clocks and tests the transitions against
 * them. States are held as indices into the controller's list, with -1 for none, and a transition
 * is under way exactly while m_next is not -1. The controller itself is only read, so animators
 * that share one keep separate parameters and states.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"

namespace engine {

void Animator::Describe(ClassBuilder<Animator>& c) {
    c.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}
ENGINE_REGISTER_CLASS(Animator);

namespace {
const char* TypeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float:
            return "Float";
        case ParameterType::Int:
            return "Int";
        case ParameterType::Bool:
            return "Bool";
        case ParameterType::Trigger:
            return "Trigger";
    }
    return "?";
}
// The name getters return references, so the empty answer needs an object that outlives the call.
const std::string kNoState;
}  // namespace

void Animator::Created() {
    Bind();
}

// (Re)builds parameters and the start state when the controller is new or changed.
void Animator::Bind() {
    // Called at the start of the parameter accessors, Play and Advance, so that a controller
    // assigned at any moment takes effect on the next use. Only the id is compared: edits to the
    // parameters of the controller already bound are not picked up.
    const AnimatorController* ctrl = controller.Get();
    const ObjectId id = ctrl ? ctrl->Id() : ObjectId{};
    if (id == m_boundId) return;
    m_boundId = id;
    m_next = -1;
    m_time = 0;
    m_state = -1;
    if (!ctrl) return;  // keep parameters set so far without a controller
    m_params.clear();
    for (const auto& p : ctrl->parameters) {
        // Brings authored defaults to the form the setters store: a Bool of 0.3 becomes 1, an Int
        // of 1.6 becomes 2. A Trigger with a nonzero default starts out set.
        const float v = (p.type == ParameterType::Bool || p.type == ParameterType::Trigger)
                            ? (p.defaultValue != 0 ? 1.0f : 0.0f)
                        : p.type == ParameterType::Int ? std::round(p.defaultValue)
                                                       : p.defaultValue;
        m_params.push_back({p.name, p.type, v, 0});
    }
    m_state = ctrl->DefaultStateIndex();
}

// Reports a name once in the animator's life, so that a call repeated every frame does not flood
// the log. Parameter and state names share the list, and binding another controller does not clear
// it.
void Animator::Warn(std::string_view name, const std::string& text) {
    if (std::find(m_reported.begin(), m_reported.end(), name) != m_reported.end()) return;
    m_reported.emplace_back(name);
    Runtime* rt = GetObject().GetRuntime() ? GetObject().GetRuntime() : Runtime::Current();
    if (rt) rt->GetLog().Warning("Animator on '" + GetObject().Name() + "': " + text);
}

// Finds a parameter by name, or returns null after a mismatch or a miss, which the callers treat
// as nothing to do. The pointer leads into m_params, so it holds only until the next call that may
// add parameters or rebind.
Animator::Param* Animator::Lookup(std::string_view name, ParameterType type, bool create) {
    Bind();
    for (auto& p : m_params) {
        if (p.name != name) continue;
        // Ints and floats read each other; bools and triggers must match.
        const bool numeric = (p.type == ParameterType::Float || p.type == ParameterType::Int) &&
                             (type == ParameterType::Float || type == ParameterType::Int);
        if (p.type == type || numeric) return &p;
        Warn(name,
             "parameter '" + std::string(name) + "' is a " + TypeName(p.type) + ", not a " + TypeName(type));
        return nullptr;
    }
    // Only setters pass create, so reading an unknown name without a controller leaves no
    // parameter behind and logs nothing.
    if (!controller && create) {
        m_params.push_back({std::string(name), type, 0, 0});
        return &m_params.back();
    }
    if (controller) Warn(name, "no parameter named '" + std::string(name) + "'");
    return nullptr;
}

bool Animator::HasParameter(std::string_view name) const {
    return std::any_of(m_params.begin(), m_params.end(), [&](const Param& p) { return p.name == name; });
}

void Animator::SetFloat(std::string_view name, float value) {
    if (Param* p = Lookup(name, ParameterType::Float, true)) {
        p->value = p->type == ParameterType::Int ? std::round(value) : value;
        // Forgets the smoothing speed, so that a later damped call starts from rest instead of
        // carrying on an earlier movement.
        p->dampSpeed = 0;
    }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    Param* p = Lookup(name, ParameterType::Float, true);
    if (!p) return;
    if (dampTime <= 0) {
        p->value = value;
        p->dampSpeed = 0;
        return;
    }
    // Damp keeps its speed in dampSpeed from one call to the next, which is why each parameter has
    // its own.
    p->value = math::Damp(p->value, value, p->dampSpeed, dampTime, std::max(0.0f, deltaTime));
}

float Animator::GetFloat(std::string_view name) {
    const Param* p = Lookup(name, ParameterType::Float, false);
    return p ? p->value : 0.0f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Param* p = Lookup(name, ParameterType::Int, true)) p->value = static_cast<float>(value);
}

int Animator::GetInteger(std::string_view name) {
    const Param* p = Lookup(name, ParameterType::Int, false);
    // The parameter may be a Float, read here to the nearest whole number: 2.6 gives 3.
    return p ? static_cast<int>(std::lround(p->value)) : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Param* p = Lookup(name, ParameterType::Bool, true)) p->value = value ? 1.0f : 0.0f;
}

bool Animator::GetBool(std::string_view name) {
    const Param* p = Lookup(name, ParameterType::Bool, false);
    return p && p->value != 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (Param* p = Lookup(name, ParameterType::Trigger, true)) p->value = 1;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Param* p = Lookup(name, ParameterType::Trigger, true)) p->value = 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    Bind();
    const AnimatorController* ctrl = controller.Get();
    const int i = ctrl ? ctrl->FindState(stateName) : -1;
    if (i < 0) {
        Warn(stateName, "no state named '" + std::string(stateName) + "'");
        return;
    }
    // Reached only for a known state; a failed Play leaves the current state and any transition
    // running. Parameters are untouched, so a trigger already set can still fire from the new
    // state.
    m_state = i;
    m_time = normalizedTime;
    m_next = -1;
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorController* ctrl = controller.Get();
    // A const getter cannot rebind. After a change of controller m_state still counts in the old
    // one's list, so no name is given until the next Bind.
    if (!ctrl || m_boundId != ctrl->Id() || m_state < 0 || m_state >= static_cast<int>(ctrl->states.size()))
        return kNoState;
    return ctrl->states[m_state].name;
}

const std::string& Animator::NextStateName() const {
    const AnimatorController* ctrl = controller.Get();
    if (!ctrl || m_next < 0 || m_next >= static_cast<int>(ctrl->states.size())) return kNoState;
    return ctrl->states[m_next].name;
}

bool Animator::Holds(const TransitionCondition& c) const {
    const auto it =
        std::find_if(m_params.begin(), m_params.end(), [&](const Param& p) { return p.name == c.parameter; });
    if (it == m_params.end()) return false;  // the controller names a parameter it does not declare
    const float v = it->value;
    switch (c.mode) {
        case ConditionMode::Greater:
            return v > c.threshold;
        case ConditionMode::Less:
            return v < c.threshold;
        // An exact comparison, suited to whole numbers: a float being damped can pass the
        // threshold without ever equalling it.
        case ConditionMode::Equals:
            return v == c.threshold;
        case ConditionMode::NotEqual:
            return v != c.threshold;
        case ConditionMode::IsTrue:
            return v != 0;
        case ConditionMode::IsFalse:
            return v == 0;
    }
    return false;
}

// The exit time is compared with a clock that does not wrap: 0.75 is first met three quarters
// through the first pass, and stays met on later ones. A transition with neither exit time nor
// conditions can be taken at once.
bool Animator::CanTake(const AnimatorTransition& t) const {
    if (t.hasExitTime && m_time < t.exitTime) return false;
    return std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return Holds(c); });
}

void Animator::Take(const AnimatorTransition& t, int target) {
    // A transition taken uses up the triggers it tested.
    for (const auto& c : t.conditions)
        for (auto& p : m_params)
            if (p.name == c.parameter && p.type == ParameterType::Trigger) p.value = 0;
    if (t.duration <= 0) {
        m_state = target;
        m_time = 0;
        m_next = -1;
        return;
    }
    // m_state stays the source until the duration has run; the target meanwhile counts on its own
    // clock, from 0.
    m_next = target;
    m_nextTime = 0;
    m_transitionElapsed = 0;
    m_transitionDuration = t.duration;
}

float Animator::StateRate(int state) const {
    const AnimatorState& s = controller->states[state];
    // Normalised time per second: a state 2 s long at speed 1 gains 0.5 a second, or 0.75 with a
    // speed parameter of 1.5. The floor on the length avoids a division by zero. The caller must
    // have checked the controller and the index.
    float rate = s.speed / std::max(1e-4f, s.length);
    if (!s.speedParameter.empty()) {
        for (const auto& p : m_params)
            if (p.name == s.speedParameter) rate *= p.value;
    }
    return rate;
}

void Animator::Advance(float dt) {
    Bind();
    const AnimatorController* ctrl = controller.Get();
    if (!ctrl || m_state < 0) return;
    const float step = dt * speed;
    m_time += step * StateRate(m_state);
    if (m_next >= 0) {
        m_nextTime += step * StateRate(m_next);
        // Counts plain dt, not the scaled step: at speed 2 a 0.25 s transition still lasts 0.25 s,
        // while both states move twice as far.
        m_transitionElapsed += dt;
        if (m_transitionElapsed >= m_transitionDuration) {
            m_state = m_next;
            // The target keeps the time it gathered during the transition, so its motion does not
            // restart.
            m_time = m_nextTime;
            m_next = -1;
        }
        // Nothing can interrupt a transition, and none starts in the call that ends one. A trigger
        // set meanwhile stays set until a later call.
        return;
    }
    // Pass 0 looks at the any-state transitions, pass 1 at those leaving the current state. The
    // return after Take limits a call to one transition, so a chain of zero-duration ones moves a
    // single state per call.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : ctrl->transitions) {
            if (t.fromAnyState != (pass == 0)) continue;
            if (!t.fromAnyState && ctrl->FindState(t.from) != m_state) continue;
            const int target = ctrl->FindState(t.to);
            if (target < 0) continue;
            // Without this an any-state transition whose condition stays true would restart its
            // own target again and again.
            if (t.fromAnyState && target == m_state && !t.canTransitionToSelf) continue;
            if (!CanTake(t)) continue;
            Take(t, target);
            return;
        }
    }
}

void Animator::LateFrame() {
    Advance(GetRuntime().GetTime().frameDelta);
}

}  // namespace engine
