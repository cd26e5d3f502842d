// Button: clicks when a press on it is released over it while it is
// interactable (a release elsewhere cancels the click). A click invokes the
// scene-bound onClick list, then the listeners added in code, in order.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class Button : public Component, public PointerHandler {
public:
    bool interactable = true;
    EventList onClick;

    void AddListener(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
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
    std::vector<std::function<void()>> m_listeners;
    bool m_pressed = false;
    bool m_hovered = false;
};

}  // namespace engine
