// UiDispatcher: the UI event service. Add it after the Input service: in
// its LatchInput (frame phase 3, once input is latched) it lays out every
// canvas (running canvases register with it, so a frame costs what the UI
// holds, whatever else the scene holds), hit-tests each touch (or, with no
// touches, the mouse pointer) against the raycast-target graphics, and
// delivers pointer events (see pointer_event.h) to the first object with an
// enabled PointerHandler at or above the topmost graphic hit. Draw order
// decides what is on top: higher canvas sort order, then later in the
// hierarchy (children over their parents, later siblings over earlier
// ones). A popup (an open dropdown list) is over everything: while one is
// set, its object is the one under every pointer. It lays out again at the
// end of the frame so that a window draws the frame's final rectangles.
// Scenes may hold an EventSystem component (event_system.h) with the
// service's settings; without one the service works with its own.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "engine/core/service.h"
#include "engine/math/types.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Runtime;
class Canvas;
class Graphic;
class Transform;
struct ScreenRect;

class UiDispatcher final : public Service {
public:
    // The pointer id of the mouse when no touches are reported.
    static constexpr int kMousePointerId = -1;
    static constexpr size_t kMaxPointers = 16;

    explicit UiDispatcher(Runtime& runtime);

    // Pixels a pressed pointer must move before dragging begins, unless a
    // running EventSystem gives its own.
    float dragThreshold = 0;
    float DragThreshold() const;
    // The running EventSystem whose settings apply (the latest enabled one), or null.
    EventSystem* Settings() const { return m_settings.empty() ? nullptr : m_settings.back().Get(); }
    // Called by an EventSystem when it starts / stops running.
    void AddSettings(EventSystem& settings);
    void RemoveSettings(const EventSystem& settings);

    // The object that takes every pointer while it is active (an open
    // dropdown list), or null; setting another replaces it.
    SceneObject* Popup() const;
    void SetPopup(SceneObject* popup) { m_popup = Ref<SceneObject>(popup); }

    // Lays out every canvas and collects the raycast targets in draw order.
    void LayOut();
    // The root canvases in draw order, as of the last layout.
    const std::vector<Canvas*>& Canvases() const { return m_drawOrder; }
    // Called by a canvas when it starts / stops running (its enable and
    // disable steps); a canvas is listed once however often it is added.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // The topmost raycast target at a screen position, as of the last layout.
    Graphic* Raycast(Vec2 screenPosition) const;
    // The handling object under / pressed by a pointer, or null.
    SceneObject* Hovered(int pointerId) const;
    SceneObject* Pressed(int pointerId) const;

    void LatchInput() override;
    void EndFrame() override { LayOut(); }
    // The targets of the old scene are going: forget them (its canvases
    // leave one by one as they are disabled; kept objects' canvases stay).
    void SceneUnloading() override {
        m_drawOrder.clear();
        m_targets.clear();
        m_popup.Reset();
    }

private:
    struct PointerState {
        int id = 0;
        bool inUse = false;
        bool seen = false;
        bool dragging = false;
        Vec2 pressPosition{0};
        Ref<SceneObject> hovered;
        Ref<SceneObject> pressed;
    };
    using HandlerCall = void (PointerHandler::*)(const PointerEvent&);

    void LayOutTree(Transform& t, const ScreenRect& parent, float scale);
    void Process(int id, Vec2 position, Vec2 delta, bool pressedNow, bool releasedNow, bool isTouch);
    void Send(SceneObject* target, HandlerCall call, const PointerEvent& e);
    SceneObject* HandlerObject(Graphic* hit) const;
    PointerState* Find(int id);
    const PointerState* Find(int id) const;
    PointerState* Claim(int id);
    void Release(PointerState& s, Vec2 position);

    Runtime& m_runtime;
    std::vector<Canvas*> m_canvases;   // the running canvases, nested ones included
    std::vector<Canvas*> m_drawOrder;  // rebuilt each layout; valid until the next frame's changes
    std::vector<Graphic*> m_targets;   // raycast targets in draw order, same lifetime
    std::vector<Graphic*> m_scratch;
    std::vector<PointerState> m_pointers;
    Ref<SceneObject> m_popup;
    std::vector<Ref<EventSystem>> m_settings;  // the running ones, in the order they started
    bool m_warnedFull = false;
    bool m_warnedOrder = false;
};

}  // namespace engine
