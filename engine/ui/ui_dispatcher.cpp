/*
 * Finds the object under each pointer and sends it enter, press, drag and release events. LayOut
 * first rebuilds the draw order and the target list, which Raycast reads from the back;
 * HandlerObject then climbs from the hit graphic to an object that handles pointers. Process
 * compares that object with the slot kept for the pointer id and sends what changed through Send.
 * Slots last across frames, while the layout lists are raw pointers that each layout replaces.
 */
#include "engine/ui/ui_dispatcher.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_rect.h"

namespace engine {

namespace {
constexpr size_t kReservedCanvases = 16;
constexpr size_t kReservedTargets = 512;
}  // namespace

UiDispatcher::UiDispatcher(Runtime& runtime) : m_runtime(runtime) {
    m_canvases.reserve(kReservedCanvases);
    m_drawOrder.reserve(kReservedCanvases);
    m_targets.reserve(kReservedTargets);
    m_scratch.reserve(8);
    // Sized once and not resized afterwards, so the slot pointers from Find and Claim stay valid
    // while handlers run.
    m_pointers.resize(kMaxPointers);
    // Canvases and event systems that were running before this service was added.
    for (const auto& o : runtime.Objects()) {
        if (!o->ActiveInHierarchy()) continue;
        for (size_t i = 0; i < o->ComponentCount(); ++i) {
            Component& component = o->ComponentAt(i);
            if (!component.IsActiveAndEnabled()) continue;
            if (auto* c = CastComponent<Canvas>(component)) AddCanvas(*c);
            if (auto* settings = CastComponent<EventSystem>(component)) AddSettings(*settings);
        }
    }
}

void UiDispatcher::AddCanvas(Canvas& canvas) {
    if (std::find(m_canvases.begin(), m_canvases.end(), &canvas) == m_canvases.end())
        m_canvases.push_back(&canvas);
}

void UiDispatcher::RemoveCanvas(Canvas& canvas) {
    std::erase(m_canvases, &canvas);
    // Leaves the draw order at once too, since Canvases() exposes it between layouts.
    std::erase(m_drawOrder, &canvas);
}

float UiDispatcher::DragThreshold() const {
    const EventSystem* settings = Settings();
    return settings ? settings->dragThreshold : dragThreshold;
}

void UiDispatcher::AddSettings(EventSystem& settings) {
    // Removing first moves settings added again to the end, where Settings() looks.
    RemoveSettings(settings);
    m_settings.emplace_back(settings);
}

void UiDispatcher::RemoveSettings(const EventSystem& settings) {
    std::erase_if(m_settings, [&](const Ref<EventSystem>& r) { return !r || r.Get() == &settings; });
}

SceneObject* UiDispatcher::Popup() const {
    SceneObject* popup = m_popup.Get();
    // An inactive popup is ignored but stays stored, so it takes pointers again once reactivated.
    return popup && popup->ActiveInHierarchy() ? popup : nullptr;
}

// --- Layout and hit testing.

namespace {
// Draw order: ascending sort order, equal orders in scene order.
bool DrawsBefore(const Canvas& a, const Canvas& b) {
    if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
    return a.GetObject().SceneOrder() < b.GetObject().SceneOrder();
}
}  // namespace

void UiDispatcher::LayOut() {
    m_drawOrder.clear();
    m_targets.clear();
    // Nested canvases are skipped here because the walk from their root reaches them.
    for (Canvas* c : m_canvases)
        if (c->IsRoot()) m_drawOrder.push_back(c);
    // Insertion sort: allocation-free, and the list is short and mostly sorted already.
    for (size_t i = 1; i < m_drawOrder.size(); ++i)
        for (size_t j = i; j > 0 && DrawsBefore(*m_drawOrder[j], *m_drawOrder[j - 1]); --j)
            std::swap(m_drawOrder[j - 1], m_drawOrder[j]);
    for (Canvas* c : m_drawOrder) LayOutTree(c->GetTransform(), c->Rect(), c->Scale());
}

// Visits a parent before its children and siblings in order, so targets end up in draw order. An
// object without a UiRect passes its parent's rectangle on unchanged. Inactive objects are still
// laid out but add no targets.
void UiDispatcher::LayOutTree(Transform& t, const ScreenRect& parent, float scale) {
    SceneObject& o = t.GetObject();
    ScreenRect rect = parent;
    if (UiRect* r = o.GetComponent<UiRect>()) {
        r->LayOut(parent, scale);
        rect = r->LastRect();
    }
    if (o.ActiveInHierarchy()) {
        // The shared scratch list must be used up before the recursion below, which clears it for
        // each active child.
        m_scratch.clear();
        o.GetComponents(m_scratch);
        for (Graphic* g : m_scratch)
            if (g->receivesPointer && g->IsActiveAndEnabled()) m_targets.push_back(g);
    }
    for (size_t i = 0; i < t.ChildCount(); ++i) LayOutTree(t.Child(i), rect, scale);
}

Graphic* UiDispatcher::Raycast(Vec2 p) const {
    for (size_t i = m_targets.size(); i-- > 0;)
        if (m_targets[i]->Catches(p)) return m_targets[i];
    return nullptr;
}

// Only the topmost graphic counts: if neither its object nor an ancestor has an enabled handler,
// the result is null, and graphics beneath it are not tried.
SceneObject* UiDispatcher::HandlerObject(Graphic* hit) const {
    if (!hit) return nullptr;
    for (Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
        SceneObject& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (c.IsActiveAndEnabled() && CastComponent<PointerHandler>(c)) return &o;
        }
    }
    return nullptr;
}

// --- Pointer states.

UiDispatcher::PointerState* UiDispatcher::Find(int id) {
    for (PointerState& s : m_pointers)
        if (s.inUse && s.id == id) return &s;
    return nullptr;
}

const UiDispatcher::PointerState* UiDispatcher::Find(int id) const {
    for (const PointerState& s : m_pointers)
        if (s.inUse && s.id == id) return &s;
    return nullptr;
}

// A known id keeps its slot and therefore its press and hover state; a new one takes a free slot,
// reset first. With all 16 in use the result is null and the pointer is skipped, with one warning
// for the service's lifetime.
UiDispatcher::PointerState* UiDispatcher::Claim(int id) {
    if (PointerState* s = Find(id)) return s;
    for (PointerState& s : m_pointers) {
        if (s.inUse) continue;
        s = PointerState{};
        s.id = id;
        s.inUse = true;
        return &s;
    }
    if (!m_warnedFull) {
        m_runtime.GetLog().Warning("UI events: more than " + std::to_string(kMaxPointers) +
                                   " pointers at once; the extra ones are ignored");
        m_warnedFull = true;
    }
    return nullptr;
}

SceneObject* UiDispatcher::Hovered(int id) const {
    const PointerState* s = Find(id);
    return s ? s->hovered.Get() : nullptr;
}

SceneObject* UiDispatcher::Pressed(int id) const {
    const PointerState* s = Find(id);
    return s ? s->pressed.Get() : nullptr;
}

// --- Dispatch.

void UiDispatcher::Send(SceneObject* target, HandlerCall call, const PointerEvent& e) {
    if (!target) return;
    // By index, re-reading the count: a handler may add components.
    for (size_t i = 0; i < target->ComponentCount(); ++i) {
        Component& c = target->ComponentAt(i);
        if (!c.IsActiveAndEnabled()) continue;
        if (auto* h = CastComponent<PointerHandler>(c)) m_runtime.Guarded(c, [&] { (h->*call)(e); });
    }
}

void UiDispatcher::LatchInput() {
    // Runs before the Input lookup, so the layout is refreshed even without that service, and hit
    // tests use current rectangles.
    LayOut();
    Input* input = m_runtime.FindService<Input>();
    if (!input) return;
    if (input->LatchedFrame() != input->FrameCount() && !m_warnedOrder) {
        m_runtime.GetLog().Warning(
            "UI events: the Input service has not latched this frame yet; add the UI event service after it");
        m_warnedOrder = true;
    }
    // Process marks the slots it handles; those still unmarked at the end are released.
    for (PointerState& s : m_pointers) s.seen = false;

    const bool touches = input->TouchCount() > 0 || input->simulateTouchesFromPointer;
    if (touches) {
        for (const Touch& t : input->Touches()) {
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
            Process(t.fingerId, t.position, t.deltaPosition, t.phase == TouchPhase::Began, ended, true);
        }
    } else {
        Process(kMousePointerId, input->PointerPosition(), input->PointerDelta(),
                input->PointerButtonWentDown(0), input->PointerButtonWentUp(0), false);
    }
    // Pointers that went away without an end (the mouse once touches appear).
    for (PointerState& s : m_pointers)
        if (s.inUse && !s.seen) Release(s, input->PointerPosition());
}

void UiDispatcher::Process(int id, Vec2 position, Vec2 delta, bool pressedNow, bool releasedNow,
                           bool isTouch) {
    PointerState* sp = Claim(id);
    if (!sp) return;
    PointerState& s = *sp;
    s.seen = true;

    SceneObject* popup = Popup();
    // An active popup replaces the hit test altogether, wherever the pointer is.
    SceneObject* over = popup ? popup : HandlerObject(Raycast(position));
    PointerEvent e;
    e.pointerId = id;
    e.position = position;
    e.delta = delta;
    e.pressPosition = s.pressPosition;
    e.pressed = s.pressed;
    e.over = Ref<SceneObject>(over);
    e.dragging = s.dragging;

    // Enter and leave follow the object under the pointer.
    if (s.hovered.Get() != over) {
        Send(s.hovered.Get(), &PointerHandler::PointerLeave, e);
        // Stored between the two sends, so Hovered() already names the new object when
        // PointerEnter runs.
        s.hovered = Ref<SceneObject>(over);
        Send(over, &PointerHandler::PointerEnter, e);
    } else if (delta != Vec2(0)) {
        Send(over, &PointerHandler::PointerMove, e);
    }

    if (pressedNow) {
        s.pressPosition = e.pressPosition = position;
        // A press over nothing stores null, so later movement drags nothing and the release sends
        // no click.
        s.pressed = e.pressed = Ref<SceneObject>(over);
        s.dragging = e.dragging = false;
        Send(over, &PointerHandler::PointerDown, e);
    } else if (SceneObject* pressed = s.pressed.Get(); pressed && delta != Vec2(0)) {
        // A moving press drags the object that took it.
        if (!s.dragging && glm::distance(position, s.pressPosition) >= DragThreshold()) {
            s.dragging = e.dragging = true;
            Send(pressed, &PointerHandler::BeginDrag, e);
        }
        if (s.dragging) Send(pressed, &PointerHandler::Drag, e);
    }

    if (releasedNow) {
        SceneObject* pressed = s.pressed.Get();
        Send(pressed, &PointerHandler::PointerUp, e);
        // A click needs the release to be over the pressed object, whatever the distance moved, so
        // a drag ending there also clicks.
        if (pressed && pressed == over) Send(pressed, &PointerHandler::PointerClick, e);
        if (s.dragging) Send(pressed, &PointerHandler::EndDrag, e);
        // Cleared before the touch release below, which then sends just PointerLeave and frees the
        // slot. The mouse keeps its slot and goes on hovering.
        s.pressed.Reset();
        s.dragging = false;
        // A lifted finger is gone: it leaves what it was over.
        if (isTouch) Release(s, position);
    }
}

// Ends a pointer without a click: a held press gets PointerUp, and EndDrag if it was dragging,
// before the hovered object gets PointerLeave. Resetting the slot last makes it free for another
// id.
void UiDispatcher::Release(PointerState& s, Vec2 position) {
    PointerEvent e;
    e.pointerId = s.id;
    e.position = position;
    e.pressPosition = s.pressPosition;
    e.pressed = s.pressed;
    if (SceneObject* pressed = s.pressed.Get()) {
        Send(pressed, &PointerHandler::PointerUp, e);
        if (s.dragging) Send(pressed, &PointerHandler::EndDrag, e);
    }
    Send(s.hovered.Get(), &PointerHandler::PointerLeave, e);
    s = PointerState{};
}

}  // namespace engine
