/*
 * Maps each event kind to a use flag and a handler through member pointers, so that binding,
 * unbinding and lookup share one switch in SlotOf.
 */
#include "kit/input/action_events.h"

namespace Tarrow {

ActionEvents::Slot ActionEvents::SlotOf(EActionEvent event) {
    switch (event) {
        case EActionEvent::Down:
            return {&ActionEvents::useDown, &ActionEvents::downHandler};
        case EActionEvent::Press:
            return {&ActionEvents::usePress, &ActionEvents::pressHandler};
        case EActionEvent::Up:
            return {&ActionEvents::useUp, &ActionEvents::upHandler};
    }
    // Reached by a value outside the three kinds; callers test for this null pair before they
    // dereference it.
    return {nullptr, nullptr};
}

void ActionEvents::Bind(EActionEvent event, const Action& handler) {
    const Slot slot = SlotOf(event);
    // An empty handler is ignored, so it cannot raise the use flag.
    if (!slot.use || !handler) return;
    this->*slot.use = true;
    (this->*slot.handler).Bind(handler);
}

void ActionEvents::Unbind(EActionEvent event, const Action& handler) {
    const Slot slot = SlotOf(event);
    // The flag drops only if the handler's own Unbind returns true.
    if (slot.use && (this->*slot.handler).Unbind(handler)) this->*slot.use = false;
}

bool ActionEvents::Uses(EActionEvent event) const {
    const Slot slot = SlotOf(event);
    return slot.use && this->*slot.use;
}

const ActionHandler* ActionEvents::HandlerOf(EActionEvent event) const {
    const Slot slot = SlotOf(event);
    return slot.handler ? &(this->*slot.handler) : nullptr;
}

}  // namespace Tarrow
