/*
 * Resolves each entry by name at the moment of the call: target object, then component class, then
 * operation or event. Both Invoke forms share InvokeEntries, where a null value pointer means a
 * call without arguments. The validation in EventEntry::Describe makes a similar search when data
 * is read, so a wrong name shows up before anything is invoked.
 */
#include "engine/ui/event_list.h"

#include <span>

#include "engine/core/runtime.h"

namespace engine {

void EventEntry::Describe(RecordBuilder<EventEntry>& r) {
    r.Name("EventEntry");
    r.Field("target", &EventEntry::target)
        .Field("className", &EventEntry::className)
        .Field("operation", &EventEntry::operation);
    // What a call would find, checked when the data is read rather than logged when it runs.
    r.Validate([](const EventEntry& e) -> std::string {
        const std::string what = (e.className.empty() ? std::string("?") : e.className) + "." + e.operation;
        const SceneObject* object = e.target.Get();
        if (!object) return "the target of " + what + " is missing";
        for (size_t c = 0; c < object->ComponentCount(); ++c) {
            const Component& comp = object->ComponentAt(c);
            if (!e.className.empty() && comp.ClassName() != e.className) continue;
            // Either kind of match passes, since an entry does not say whether its list will be
            // invoked with a value.
            if (comp.Class().FindOperation(e.operation) || comp.Class().FindEvent(e.operation, 1)) return {};
        }
        return "'" + object->Name() + "' has no component with operation " + what;
    });
}

void EventList::Describe(RecordBuilder<EventList>& r) {
    r.Name("EventList");
    r.Field("entries", &EventList::entries);
}

// Nothing is checked here; a name that matches no operation shows up as a warning from Invoke.
void EventList::Add(SceneObject& target, std::string className, std::string operation) {
    entries.push_back({Ref<SceneObject>(target), std::move(className), std::move(operation)});
}

void EventList::Invoke(Runtime& runtime) const {
    InvokeEntries(runtime, nullptr);
}
void EventList::Invoke(Runtime& runtime, const std::any& value) const {
    InvokeEntries(runtime, &value);
}

void EventList::InvokeEntries(Runtime& runtime, const std::any* value) const {
    // By index, and nothing of an entry is read after its call: a call may add
    // entries to this very list.
    for (size_t i = 0; i < entries.size(); ++i) {
        // This reference, and the lambda that captures it, may dangle once a call has grown the
        // vector. The size is read anew on each pass, so entries appended by a call still run in
        // this same invocation.
        const EventEntry& e = entries[i];
        // Built for a warning only: a click allocates nothing.
        auto what = [&e] {
            return (e.className.empty() ? std::string("?") : e.className) + "." + e.operation;
        };
        SceneObject* target = e.target.Get();
        if (!target) {
            runtime.GetLog().Warning("Event list: the target of entry " + std::to_string(i) + " (" + what() +
                                     ") is missing; skipped");
            continue;
        }
        bool called = false;
        // Stops at the first component that matches. With an empty class name and two components
        // that both have the operation, the one with the lower index gets the call.
        for (size_t c = 0; c < target->ComponentCount() && !called; ++c) {
            Component& comp = target->ComponentAt(c);
            if (!e.className.empty() && comp.ClassName() != e.className) continue;
            const ClassInfo& cls = comp.Class();
            if (value) {
                // With a value, a component's one-argument event wins over its operation of the
                // same name; without such an event the operation runs and the value is dropped.
                if (const EventInfo* ev = cls.FindEvent(e.operation, 1)) {
                    runtime.Guarded(comp, [&] { ev->invoke(comp, std::span<const std::any>(value, 1)); });
                    called = true;
                    continue;
                }
            }
            if (const OperationInfo* op = cls.FindOperation(e.operation)) {
                runtime.Guarded(comp, [&] { op->invoke(comp); });
                // Set after the attempt, whatever its outcome, so a guarded failure is not also
                // reported as a missing operation.
                called = true;
            }
        }
        if (!called)
            runtime.GetLog().Warning("Event list: '" + target->Name() + "' has no component with operation " +
                                     what() + "; skipped");
    }
}

}  // namespace engine
