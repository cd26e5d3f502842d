// Component: the base of everything attached to a scene object. The engine
// calls the step entry points below at fixed points of its frame (see
// Runtime); a class overrides the ones it needs, and only overridden
// per-step entry points are dispatched. The scene object owns its
// components; components hold only references to each other.
//
// Lifecycle: Created once, when its object first becomes active in the
// hierarchy; Enabled / Disabled each time it starts or stops running
// (object active in the hierarchy and component enabled); Started once,
// before its first PhysicsStep, Frame or LateFrame, while enabled;
// Destroyed when it goes, if it was created.
#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collider;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    // --- Entry points the engine calls (public so that descriptions can see overrides).
    virtual void Created() {}
    virtual void Enabled() {}
    virtual void Disabled() {}
    virtual void Started() {}
    virtual void PhysicsStep() {}
    virtual void Frame() {}
    virtual void LateFrame() {}
    virtual void Destroyed() {}
    // Physics callbacks, after each simulation step.
    virtual void TriggerEnter(Collider&) {}
    virtual void TriggerStay(Collider&) {}
    virtual void TriggerLeave(Collider&) {}
    virtual void CollisionStart(const Collision&) {}
    virtual void CollisionEnd(const Collision&) {}

    // --- Where it lives.
    SceneObject& GetObject() const { return *m_object; }
    Transform& GetTransform() const;
    Runtime& GetRuntime() const;
    const ClassInfo& Class() const { return *m_class; }
    const std::string& ClassName() const { return m_class->name; }
    const std::string& Name() const;

    // --- Enabled flag (the Transform ignores it).
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // --- Other components.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // --- Timed routines owned by this component.
    // Runs the routine at once up to its first wait. On an inactive object it
    // is not started: one warning, empty handle.
    RoutineHandle StartRoutine(Routine routine);
    // Starts a routine that the class describes by name (with zero or one argument).
    RoutineHandle StartRoutine(std::string_view name);
    RoutineHandle StartRoutine(std::string_view name, const std::any& argument);
    void StopRoutine(RoutineHandle handle);
    // Stops every routine started under this name; an unknown name does nothing.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // --- Engine bookkeeping (used by the runtime; not for game code).
    struct Internal;

private:
    friend class SceneObject;
    friend class Runtime;
    friend class StepList;
    friend class RoutineScheduler;
    friend struct Internal;

    RoutineHandle StartNamed(std::string_view name, const std::any* argument);

    SceneObject* m_object = nullptr;
    const ClassInfo* m_class = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_running = false;  // between Enabled and Disabled
    bool m_startPending = false;
    bool m_destroyed = false;
    int32_t m_stepSlot[3] = {-1, -1, -1};
    uint32_t m_routineCount = 0;
    uint32_t m_firstRoutineSlot = 0;  // its routines' slots, linked in slot order (0: none)
};

// Names a class for logs and scene data: "Tarrow::Health" reads "Tarrow.Health".
std::string ClassNameOf(const std::type_info& type);

template <class T>
constexpr uint32_t StepsOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Frame), void (Component::*)()>) m |= kStepFrame;
    if constexpr (!std::is_same_v<decltype(&T::LateFrame), void (Component::*)()>) m |= kStepLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::PhysicsStep), void (Component::*)()>) m |= kStepPhysics;
    return m;
}

namespace detail {
// The class whose Describe a class inherits, from the type of that Describe.
template <class F>
struct DescribingClass {};
template <class B>
struct DescribingClass<void (*)(ClassBuilder<B>&)> {
    using type = B;
};
}  // namespace detail

template <class T>
const ClassInfo& ClassOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name = ClassNameOf(typeid(T));
        i.id = NextClassId();
        i.steps = StepsOf<T>();
        i.type = &typeid(T);
        i.self = [](Component& c) -> void* { return static_cast<T*>(&c); };
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (requires(ClassBuilder<T> & b) { T::Describe(b); }) {
            ClassBuilder<T> b(i);
            T::Describe(b);
        } else if constexpr (requires { typename detail::DescribingClass<decltype(&T::Describe)>::type; }) {
            // No description of its own: a registered subclass still has its base's fields.
            ClassBuilder<T> b(i);
            b.template Inherit<typename detail::DescribingClass<decltype(&T::Describe)>::type>();
        }
        return i;
    }();
    return info;
}

}  // namespace engine
