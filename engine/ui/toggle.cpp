/*
 * Implements toggles and the groups that keep them exclusive. A click or SetIsOn goes through the
 * group's rule to Change, which stores the state and notifies; the group then calls Change on its
 * other members. Membership follows the enabled state.
 */
#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "engine/ui/toggle_group.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == m_isOn) return;
    ToggleGroup* g = group.Get();
    if (!on && g && !g->allowAllOff) return;  // the group keeps one on
    // If A is on and B is turned on, B reports true first and A reports false afterwards, so B's
    // listeners still see A on.
    Change(on);
    if (on && g) g->TurnOthersOff(*this);
}

void Toggle::Change(bool on) {
    m_isOn = on;
    onValueChanged.Invoke(GetRuntime(), std::any(on));
    m_listeners.InvokeGuarded(GetRuntime().GuardFor(*this), on);
}

void Toggle::PointerClick(const PointerEvent&) {
    if (interactable) SetIsOn(!m_isOn);
}

void Toggle::Enabled() {
    if (ToggleGroup* g = group.Get()) g->Join(*this);
}

void Toggle::Disabled() {
    if (ToggleGroup* g = group.Get()) g->Leave(*this);
}

void Toggle::Describe(ClassBuilder<Toggle>& c) {
    c.Name("Toggle");
    c.Field("isOn", &Toggle::m_isOn)
        .Field("interactable", &Toggle::interactable)
        .Field("group", &Toggle::group)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

ENGINE_REGISTER_CLASS(Toggle);

// --- ToggleGroup.

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(),
                       [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

void ToggleGroup::Join(Toggle& t) {
    if (std::find(m_toggles.begin(), m_toggles.end(), Ref<Toggle>(t)) == m_toggles.end())
        m_toggles.push_back(t);
    // When several toggles start on, the last to join stays on.
    if (t.IsOn()) TurnOthersOff(t);
}

void ToggleGroup::Leave(Toggle& t) {
    // Also drops references whose toggle is gone.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == &t; });
}

void ToggleGroup::TurnOthersOff(Toggle& on) {
    // Calls Change, as SetIsOn(false) would be refused without allowAllOff. Indexing rereads the
    // size because listeners may alter the list.
    for (size_t i = 0; i < m_toggles.size(); ++i)
        if (Toggle* t = m_toggles[i].Get(); t && t != &on && t->IsOn()) t->Change(false);
}

void ToggleGroup::Describe(ClassBuilder<ToggleGroup>& c) {
    c.Name("ToggleGroup");
    c.Field("allowAllOff", &ToggleGroup::allowAllOff);
}

ENGINE_REGISTER_CLASS(ToggleGroup);

}  // namespace engine
