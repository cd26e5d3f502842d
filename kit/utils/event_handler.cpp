#include "kit/utils/event_handler.h"

#include "engine/core/runtime.h"

namespace Tarrow::Utils {

void EventHandler::SendPacked(engine::SceneObject& object, std::string_view name,
                              std::span<const std::any> args) {
    const int count = static_cast<int>(args.size());
    // By index, up to the components there were when the event was sent: a
    // handler may add components to this very object.
    const size_t components = object.ComponentCount();
    for (size_t i = 0; i < components && i < object.ComponentCount(); ++i) {
        engine::Component& c = object.ComponentAt(i);
        const engine::EventInfo* handler = c.Class().FindEvent(name, count);
        if (!handler) continue;
        if (engine::Runtime* rt = object.GetRuntime())
            rt->Guarded(c, [&] { handler->invoke(c, args); });
        else
            handler->invoke(c, args);
    }
}

}  // namespace Tarrow::Utils
