#include "engine/ui/button.h"

#include "engine/core/runtime.h"

namespace engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke(GetRuntime());
    // By index: a listener may add listeners.
    for (size_t i = 0; i < m_listeners.size(); ++i) {
        auto listener = m_listeners[i];
        GetRuntime().Guarded(*this, listener);
    }
}

void Button::Describe(ClassBuilder<Button>& c) {
    c.Name("Button");
    c.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
    c.Operation("Click", &Button::Click);
}

ENGINE_REGISTER_CLASS(Button);

}  // namespace engine
