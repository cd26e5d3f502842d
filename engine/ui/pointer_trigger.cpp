/*
 * Turns each pointer callback it receives into a call of the matching event list, dropping the
 * event data and passing on just the runtime. Because an enabled PointerTrigger is a
 * PointerHandler, UiDispatcher stops its upward search at this object even when the lists are
 * empty. Describe names the lists as fields for scene data.
 */
#include "engine/ui/pointer_trigger.h"

#include "engine/core/runtime.h"

namespace engine {

void PointerTrigger::PointerEnter(const PointerEvent&) {
    onPointerEnter.Invoke(GetRuntime());
}
void PointerTrigger::PointerLeave(const PointerEvent&) {
    onPointerLeave.Invoke(GetRuntime());
}
void PointerTrigger::PointerDown(const PointerEvent&) {
    onPointerDown.Invoke(GetRuntime());
}
void PointerTrigger::PointerUp(const PointerEvent&) {
    onPointerUp.Invoke(GetRuntime());
}
void PointerTrigger::PointerClick(const PointerEvent&) {
    onPointerClick.Invoke(GetRuntime());
}
void PointerTrigger::BeginDrag(const PointerEvent&) {
    onBeginDrag.Invoke(GetRuntime());
}
void PointerTrigger::Drag(const PointerEvent&) {
    onDrag.Invoke(GetRuntime());
}
// On a release the dispatcher sends PointerUp, then PointerClick when it applies, and EndDrag
// last, so onEndDrag runs after both.
void PointerTrigger::EndDrag(const PointerEvent&) {
    onEndDrag.Invoke(GetRuntime());
}

void PointerTrigger::Describe(ClassBuilder<PointerTrigger>& c) {
    c.Name("PointerTrigger");
    c.Field("onPointerEnter", &PointerTrigger::onPointerEnter)
        .Field("onPointerLeave", &PointerTrigger::onPointerLeave)
        .Field("onPointerDown", &PointerTrigger::onPointerDown)
        .Field("onPointerUp", &PointerTrigger::onPointerUp)
        .Field("onPointerClick", &PointerTrigger::onPointerClick)
        .Field("onBeginDrag", &PointerTrigger::onBeginDrag)
        .Field("onDrag", &PointerTrigger::onDrag)
        .Field("onEndDrag", &PointerTrigger::onEndDrag);
}

ENGINE_REGISTER_CLASS(PointerTrigger);

}  // namespace engine
