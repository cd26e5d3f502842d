/*
 * Keeps a number within a range and moves the fill and handle to match. Pointer presses and drags
 * become a fraction of the rectangle's width, then go through SetNormalizedValue to SetValue,
 * which stores, updates the parts and reports a change.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.h"

namespace engine {

float Slider::Constrain(float v) const {
    // Sorting the limits lets minValue exceed maxValue, which makes a slider that falls from left
    // to right.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Nearest whole number, halves to even (the default rounding mode).
    if (wholeNumbers) v = std::clamp(std::nearbyint(v), std::ceil(lo), std::floor(hi));
    return v;
}

void Slider::SetValueQuietly(float value) {
    m_value = Constrain(value);
    UpdateParts();
}

void Slider::SetValue(float value) {
    // Compares constrained values, so storing a raw out-of-range value in its corrected form is no
    // change.
    const float before = Value();
    SetValueQuietly(value);
    if (m_value == before) return;
    onValueChanged.Invoke(GetRuntime(), std::any(m_value));
    m_listeners.InvokeGuarded(GetRuntime().GuardFor(*this), m_value);
}

float Slider::NormalizedValue() const {
    const float range = maxValue - minValue;
    return range == 0 ? 0.0f : std::clamp((Value() - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::FollowPointer(const PointerEvent& e) {
    if (!interactable) return;
    UiRect* rect = GetComponent<UiRect>();
    if (!rect || rect->LastRect().size.x <= 0) return;
    const ScreenRect& r = rect->LastRect();
    // With min.x 100 and width 200, a pointer at 150 gives 0.25; on a range of 0 to 10 that is
    // 2.5, or 2 in whole numbers.
    SetNormalizedValue((e.position.x - r.min.x) / r.size.x);
}

void Slider::UpdateParts() {
    const float t = NormalizedValue();
    if (UiRect* fill = fillRect.Get()) fill->anchorMax.x = t;
    if (UiRect* handle = handleRect.Get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::Created() {
    // Corrects the stored value and places the parts without invoking listeners.
    SetValueQuietly(m_value);
}

void Slider::Describe(ClassBuilder<Slider>& c) {
    c.Name("Slider");
    c.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("interactable", &Slider::interactable)
        .Field("value", &Slider::m_value)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
}

ENGINE_REGISTER_CLASS(Slider);

}  // namespace engine
