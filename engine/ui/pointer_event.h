// PointerEvent and PointerHandler: what the UI event service tells the
// components of the object a pointer (a touch, or the mouse) is over or
// pressed. A component implements PointerHandler and overrides what it
// needs; the service calls only enabled handlers on active objects, each
// call guarded. Positions are screen pixels, x right, y up from the
// bottom-left.
//
// Order for one pointer within a frame: Leave (old object), Enter (new
// object) or Move (a pointer that moved over the same object), Down, BeginDrag, Drag, Up, Click, EndDrag. Up,
// Drag and EndDrag go to the object that took the press, wherever the pointer is; Click only when the pointer
// is released over that same object.
#pragma once

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/math/types.h"

namespace engine {

struct PointerEvent {
    // The touch's finger id, or UiDispatcher::kMousePointerId for the mouse.
    int pointerId = -1;
    int button = 0;  // 0 primary
    Vec2 position{0};
    Vec2 delta{0};             // movement since the previous frame
    Vec2 pressPosition{0};     // where the current press began
    Ref<SceneObject> pressed;  // the object that took the current press
    Ref<SceneObject> over;     // the handling object under the pointer now
    bool dragging = false;
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void PointerEnter(const PointerEvent&) {}
    virtual void PointerLeave(const PointerEvent&) {}
    virtual void PointerMove(const PointerEvent&) {}
    virtual void PointerDown(const PointerEvent&) {}
    virtual void PointerUp(const PointerEvent&) {}
    virtual void PointerClick(const PointerEvent&) {}
    virtual void BeginDrag(const PointerEvent&) {}
    virtual void Drag(const PointerEvent&) {}
    virtual void EndDrag(const PointerEvent&) {}
};

}  // namespace engine
