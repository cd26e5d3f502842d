/*
 * Hands this component to the runtime's UiDispatcher as its settings when enabled and withdraws it
 * when disabled. Each lookup allows for a runtime without the service: Current() then returns null
 * and the two steps do nothing.
 */
#include "engine/ui/event_system.h"

#include "engine/core/runtime.h"
#include "engine/ui/ui_dispatcher.h"

namespace engine {

EventSystem* EventSystem::Current(const Runtime& runtime) {
    const auto* events = runtime.FindService<UiDispatcher>();
    return events ? events->Settings() : nullptr;
}

void EventSystem::Enabled() {
    if (auto* events = GetRuntime().FindService<UiDispatcher>()) events->AddSettings(*this);
}

void EventSystem::Disabled() {
    if (auto* events = GetRuntime().FindService<UiDispatcher>()) events->RemoveSettings(*this);
}

void EventSystem::Describe(ClassBuilder<EventSystem>& c) {
    c.Name("EventSystem");
    c.Field("dragThreshold", &EventSystem::dragThreshold, FieldRule::AtLeast(0));
}

ENGINE_REGISTER_CLASS(EventSystem);

}  // namespace engine
