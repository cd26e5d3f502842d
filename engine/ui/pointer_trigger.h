// PointerTrigger: forwards the pointer events of its object to scene-bound
// event lists, so that scene data can bind operations of other objects
// (a jump button's press and release, a drag handle) without code.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class PointerTrigger : public Component, public PointerHandler {
public:
    EventList onPointerEnter, onPointerLeave, onPointerDown, onPointerUp, onPointerClick;
    EventList onBeginDrag, onDrag, onEndDrag;

    void PointerEnter(const PointerEvent&) override;
    void PointerLeave(const PointerEvent&) override;
    void PointerDown(const PointerEvent&) override;
    void PointerUp(const PointerEvent&) override;
    void PointerClick(const PointerEvent&) override;
    void BeginDrag(const PointerEvent&) override;
    void Drag(const PointerEvent&) override;
    void EndDrag(const PointerEvent&) override;

    static void Describe(ClassBuilder<PointerTrigger>& c);
};

}  // namespace engine
