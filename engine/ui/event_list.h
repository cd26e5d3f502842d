// EventList: a scene-configured list of calls, each naming a target object,
// a component class on it and an operation that the class describes,
// invoked in order by the component that owns the list. Entries whose
// target, component or operation is missing log one warning and are
// skipped; each call is guarded, so a failing one does not stop the rest.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/class_info.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace engine {

class Runtime;

struct EventEntry {
    Ref<SceneObject> target;
    // The component's class name as its description gives it; empty: the
    // first component on the target whose class has the operation.
    std::string className;
    std::string operation;

    static void Describe(RecordBuilder<EventEntry>& r);
};

struct EventList {
    std::vector<EventEntry> entries;

    void Add(SceneObject& target, std::string className, std::string operation);
    bool Empty() const { return entries.empty(); }
    // Calls each entry's operation (without arguments).
    void Invoke(Runtime& runtime) const;
    // Calls each entry with `value`: a one-argument named event of that
    // name if the class declares one, else the operation without arguments.
    void Invoke(Runtime& runtime, const std::any& value) const;

    static void Describe(RecordBuilder<EventList>& r);

private:
    void InvokeEntries(Runtime& runtime, const std::any* value) const;
};

}  // namespace engine
