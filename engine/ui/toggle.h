// Toggle: an on/off control that flips when clicked while interactable.
// A change invokes onValueChanged with the new state (a bool), then the
// listeners added in code. In a group, turning one on turns the others off,
// and the one that is on cannot be turned off unless the group allows it.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class ToggleGroup;

class Toggle : public Component, public PointerHandler {
public:
    bool interactable = true;
    Ref<ToggleGroup> group;
    EventList onValueChanged;

    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnQuietly(bool on) { m_isOn = on; }

    void AddListener(std::function<void(bool)> listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }

    void PointerClick(const PointerEvent&) override;
    void Enabled() override;
    void Disabled() override;

    static void Describe(ClassBuilder<Toggle>& c);

private:
    friend class ToggleGroup;
    void Change(bool on);
    std::vector<std::function<void(bool)>> m_listeners;
    bool m_isOn = false;
};

}  // namespace engine
