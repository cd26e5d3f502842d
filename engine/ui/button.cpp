/*
 * Turns clicks from the pointer, from code and from the scene's "Click" operation into listener
 * calls, all through Click(), which ignores them while the button is inactive or disabled.
 */
#include "engine/ui/button.h"

#include "engine/core/runtime.h"

namespace engine {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke(GetRuntime());
    m_listeners.InvokeGuarded(GetRuntime().GuardFor(*this));
}

void Button::Describe(ClassBuilder<Button>& c) {
    c.Name("Button");
    c.Field("interactable", &Button::interactable).Field("onClick", &Button::onClick);
    c.Operation("Click", &Button::Click);
}

ENGINE_REGISTER_CLASS(Button);

}  // namespace engine
