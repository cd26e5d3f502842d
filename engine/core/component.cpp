/*
 * Derives readable class names from C++ types and carries out what a component asks of its object
 * and runtime: switching itself on and off, and running routines. Switching updates the
 * component's own flags first and reaches the runtime only when the object is live and active in
 * the hierarchy. Routines started by name meet in StartNamed, which builds them from the class
 * description and passes them to the same scheduler as a routine given directly.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/runtime.h"

namespace engine {

std::string ClassNameOf(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so the pointer must release it with free rather
    // than delete.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                             std::free);
    // If demangling fails, the raw type name is used. Otherwise "engine::Transform" becomes
    // "engine.Transform" and then, less its first 7 characters, "Transform".
    std::string name = status == 0 && d ? d.get() : type.name();
    for (size_t at; (at = name.find("::")) != std::string::npos;) name.replace(at, 2, ".");
    // The engine's own classes go by their plain names in scene data.
    if (name.starts_with("engine.")) name.erase(0, 7);
    return name;
}

std::string TypeNameOf(const std::type_info& type) {
    return ClassNameOf(type);
}

Transform& Component::GetTransform() const {
    return m_object->GetTransform();
}

Runtime& Component::GetRuntime() const {
    Runtime* rt = m_object->GetRuntime();
    if (!rt) throw MissingReference(ClassName() + " of '" + m_object->Name() + "' is not in a running scene");
    return *rt;
}

const std::string& Component::Name() const {
    return m_object->Name();
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_object->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (!m_object->IsLive() || !m_object->ActiveInHierarchy() || m_destroyed) return;
    Runtime& rt = *m_object->GetRuntime();
    if (enabled && !m_running) {
        // Set before the callback, so that a SetEnabled(false) made inside Enabled finds the
        // component running and stops it properly.
        m_running = true;
        rt.Guarded(*this, [this] { Enabled(); });
        // Enabled may have switched the component off again, in which case it must not be
        // registered as running.
        if (m_running) rt.ComponentStartsRunning(*this);
    } else if (!enabled && m_running) {
        // Cleared before the callback, so that a SetEnabled(true) made inside Disabled starts the
        // component anew.
        m_running = false;
        rt.ComponentStopsRunning(*this);
        rt.Guarded(*this, [this] { Disabled(); });
    }
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!routine) return {};
    // The component's own enabled flag is not consulted: a disabled component on an active object
    // can still start routines.
    if (!m_object->IsLive() || !m_object->ActiveInHierarchy() || m_destroyed) {
        if (Runtime* rt = m_object->GetRuntime())
            rt->GetLog().Warning("Routine not started: '" + m_object->Name() + "' (" + ClassName() +
                                 ") is inactive");
        return {};
    }
    return m_object->GetRuntime()->Routines().Start(*this, std::move(routine), nullptr);
}

RoutineHandle Component::StartNamed(std::string_view name, const std::any* argument) {
    // The argument count is part of the lookup, so a routine is found only when called with the
    // number it is asked for here.
    const RoutineInfo* info = m_class->FindRoutine(name, argument ? 1 : 0);
    Runtime* rt = m_object->GetRuntime();
    if (!info) {
        if (rt) rt->GetLog().Warning("Routine '" + std::string(name) + "' not found on " + ClassName());
        return {};
    }
    if (!m_object->IsLive() || !m_object->ActiveInHierarchy() || m_destroyed) {
        if (rt)
            rt->GetLog().Warning("Routine '" + info->name + "' not started: '" + m_object->Name() + "' (" +
                                 ClassName() + ") is inactive");
        return {};
    }
    Routine r;
    try {
        r = info->create(*this, argument);
    } catch (const std::exception& e) {
        rt->ReportError(*this, e);  // a wrong argument type
        return {};
    }
    return rt->Routines().Start(*this, std::move(r), &info->name);
}

RoutineHandle Component::StartRoutine(std::string_view name) {
    return StartNamed(name, nullptr);
}
RoutineHandle Component::StartRoutine(std::string_view name, const std::any& argument) {
    return StartNamed(name, &argument);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (Runtime* rt = m_object->GetRuntime()) rt->Routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
    // The routine count spares components without routines a call into the scheduler.
    if (Runtime* rt = m_object->GetRuntime(); rt && m_routineCount) rt->Routines().StopNamed(*this, name);
}

void Component::StopAllRoutines() {
    if (Runtime* rt = m_object->GetRuntime(); rt && m_routineCount) rt->Routines().StopAll(*this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    Runtime* rt = m_object->GetRuntime();
    return rt && rt->Routines().IsRunning(handle);
}

}  // namespace engine
