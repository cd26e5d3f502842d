#include "kit/input/action_events.h"

namespace Tarrow {

ActionEvents::Slot ActionEvents::SlotOf(EActionEvent event) {
    switch (event) {
        case EActionEvent::Down:
            return {&useDown, &downHandler};
        case EActionEvent::Press:
            return {&usePress, &pressHandler};
        case EActionEvent::Up:
            return {&useUp, &upHandler};
    }
    return {nullptr, nullptr};
}

void ActionEvents::Bind(EActionEvent event, const Action& handler) {
    const Slot slot = SlotOf(event);
    if (!slot.use || !handler) return;
    *slot.use = true;
    slot.handler->Bind(handler);
}

void ActionEvents::Unbind(EActionEvent event, const Action& handler) {
    const Slot slot = SlotOf(event);
    if (slot.use && slot.handler->Unbind(handler)) *slot.use = false;
}

bool ActionEvents::Uses(EActionEvent event) const {
    switch (event) {
        case EActionEvent::Down:
            return useDown;
        case EActionEvent::Press:
            return usePress;
        case EActionEvent::Up:
            return useUp;
    }
    return false;
}

const ActionHandler* ActionEvents::HandlerOf(EActionEvent event) const {
    switch (event) {
        case EActionEvent::Down:
            return &downHandler;
        case EActionEvent::Press:
            return &pressHandler;
        case EActionEvent::Up:
            return &upHandler;
    }
    return nullptr;
}

}  // namespace Tarrow
