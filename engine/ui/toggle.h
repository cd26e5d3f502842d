// Toggle: an on/off control that flips when clicked while interactable.
// A change invokes onValueChanged with the new state (a bool), then the
// listeners added in code. In a group, turning one on turns the others off,
// and the one that is on cannot be turned off unless the group allows it.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/listeners.h"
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

    // A listener for every change; with an owner it ends when the owner is destroyed.
    Connection AddListener(std::function<void(bool)> listener) {
        return m_listeners.Add(std::move(listener));
    }
    Connection AddListener(const Object& owner, std::function<void(bool)> listener) {
        return m_listeners.Add(owner, std::move(listener));
    }
    void RemoveAllListeners() { m_listeners.Clear(); }

    void PointerClick(const PointerEvent&) override;
    void Enabled() override;
    void Disabled() override;

    static void Describe(ClassBuilder<Toggle>& c);

private:
    friend class ToggleGroup;
    void Change(bool on);
    Listeners<bool> m_listeners;
    bool m_isOn = false;
};

}  // namespace engine
