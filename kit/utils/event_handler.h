// EventHandler: sends a named event with arguments to every behaviour of a
// scene object. A behaviour takes it when its own class declares a handler
// of that name and argument count (engine::ClassBuilder::Event); handlers
// that a class merely inherits do not count, so every class that is to
// handle an event declares its own. Parameter types are not compared: the
// sender passes values of the handler's parameter types (a mismatch is
// reported by the engine's guard, and that one handler is skipped).
#pragma once

#include <any>
#include <array>
#include <concepts>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/scene_object.h"

namespace Tarrow::Utils {

class EventHandler {
public:
    // Each behaviour, in attachment order, gets at most one call. Returns the object.
    template <class... A>
    static engine::SceneObject& Send(engine::SceneObject& object, std::string_view name, A&&... args) {
        const std::array<std::any, sizeof...(A)> packed{std::any(std::forward<A>(args))...};
        SendPacked(object, name, packed);
        return object;
    }
    // Sends to the component's object; returns the component.
    template <class C, class... A>
    requires std::derived_from<C, engine::Component>
    static C& Send(C& component, std::string_view name, A&&... args) {
        Send(component.GetObject(), name, std::forward<A>(args)...);
        return component;
    }

    static void SendPacked(engine::SceneObject& object, std::string_view name,
                           std::span<const std::any> args);
};

}  // namespace Tarrow::Utils
