// Button: clicks when a press on it is released over it while it is
// interactable (a release elsewhere cancels the click). A click invokes the
// scene-bound onClick list, then the listeners added in code, in order; a
// listener that throws is reported and the others still run.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/listeners.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    EventList onClick;

    // A listener for every click; with an owner it ends when the owner is destroyed.
    Connection AddListener(std::function<void()> listener) { return m_listeners.Add(std::move(listener)); }
    Connection AddListener(const Object& owner, std::function<void()> listener) {
        return m_listeners.Add(owner, std::move(listener));
    }
    void RemoveAllListeners() { m_listeners.Clear(); }
    // Clicks now, as a release over it would (does nothing unless interactable).
    void Click();

    // Drawing state: a press is held on it / a pointer is over it.
    bool IsPressed() const { return m_pressed; }
    bool IsHovered() const { return m_hovered; }

    void PointerEnter(const PointerEvent&) override { m_hovered = true; }
    void PointerLeave(const PointerEvent&) override { m_hovered = false; }
    void PointerDown(const PointerEvent&) override { m_pressed = interactable; }
    void PointerUp(const PointerEvent&) override { m_pressed = false; }
    void PointerClick(const PointerEvent&) override { Click(); }
    void Disabled() override { m_pressed = m_hovered = false; }

    static void Describe(ClassBuilder<Button>& c);

private:
    Listeners<> m_listeners;
    bool m_pressed = false;
    bool m_hovered = false;
};

}  // namespace engine
