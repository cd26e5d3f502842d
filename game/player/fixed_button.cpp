/*
 * Turns pointer events into two flags that other code polls: jump follows the press, crouch
 * changes on each press.
 */
#include "game/player/fixed_button.h"

#include "engine/core/runtime.h"

ENGINE_REGISTER_CLASS(FixedButton);

void FixedButton::Describe(engine::ClassBuilder<FixedButton>& c) {
    c.Field("Pressed", &FixedButton::Pressed);
    c.Field("Crouch", &FixedButton::Crouch);
    c.Operation("OnDown", &FixedButton::OnDown);
    c.Operation("OnUp", &FixedButton::OnUp);
    c.Operation("OnDownCrouch", &FixedButton::OnDownCrouch);
}

void FixedButton::OnDown() {
    Pressed = true;
    GetRuntime().GetLog().Info("jsahjkh");
}

void FixedButton::OnUp() {
    Pressed = false;
}

// A first press gives true, a second false; releasing has no effect.
void FixedButton::OnDownCrouch() {
    Crouch = !Crouch;
}
