// Slider: a value between minValue and maxValue (whole numbers optional),
// set in code or by pressing and dragging along its rectangle from left
// (min) to right (max). A change of value invokes onValueChanged with the
// new value (a float), then the listeners added in code; setting the value
// it already has invokes nothing.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/core/listeners.h"
#include "engine/core/ref.h"
#include "engine/ui/event_list.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_rect.h"

namespace engine {

class Slider : public Component, public PointerHandler {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    EventList onValueChanged;
    // Optional parts that follow the value: the fill's right anchor and the
    // handle's anchors move to the normalised value.
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;

    // Always within the range (and whole when asked), whatever scene data wrote.
    float Value() const { return Constrain(m_value); }
    void SetValue(float value);
    void SetValueQuietly(float value);
    // The value as a fraction of the range, in [0, 1].
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    // A listener for every change; with an owner it ends when the owner is destroyed.
    Connection AddListener(std::function<void(float)> listener) {
        return m_listeners.Add(std::move(listener));
    }
    Connection AddListener(const Object& owner, std::function<void(float)> listener) {
        return m_listeners.Add(owner, std::move(listener));
    }
    void RemoveAllListeners() { m_listeners.Clear(); }

    void PointerDown(const PointerEvent& e) override { FollowPointer(e); }
    void Drag(const PointerEvent& e) override { FollowPointer(e); }
    void Created() override;

    static void Describe(ClassBuilder<Slider>& c);

private:
    float Constrain(float v) const;
    void FollowPointer(const PointerEvent& e);
    void UpdateParts();
    Listeners<float> m_listeners;
    float m_value = 0;
};

}  // namespace engine
