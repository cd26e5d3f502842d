/*
 * Copies saved positions from dragable_UI's static table onto the level's controls. The save flag
 * gates the whole step, and the table index is the only link between a saved position and a
 * control.
 */
#include "game/player/my_position.h"

#include "engine/core/runtime.h"
#include "game/menus/dragable_ui.h"

ENGINE_REGISTER_CLASS(MyPosition);

void MyPosition::Describe(engine::ClassBuilder<MyPosition>& c) {
    c.Field("Beg", &MyPosition::Beg);
    c.Field("Fire", &MyPosition::Fire);
    c.Field("Down", &MyPosition::Down);
    c.Field("Up", &MyPosition::Up);
    c.Field("Scope", &MyPosition::Scope);
    c.Field("Healthbar", &MyPosition::Healthbar);
    c.Field("Joystick", &MyPosition::Joystick);
    c.Field("Inventory", &MyPosition::Inventory);
    c.Field("drag", &MyPosition::drag);
    c.Field("BGChangePos", &MyPosition::BGChangePos);
}

void MyPosition::Frame() {
    // Until a save the controls keep their scene positions; without this test an unfilled table
    // would send them all to (0, 0, 0).
    if (!dragable_UI::SaveBtnpressed) return;
    const auto& table = dragable_UI::myposition;
    // Slot 5 is the layout window's bomb control, which the level does not have.
    Beg->GetTransform().SetPosition(table[0]);
    Fire->GetTransform().SetPosition(table[1]);
    Down->GetTransform().SetPosition(table[2]);
    Up->GetTransform().SetPosition(table[3]);
    Scope->GetTransform().SetPosition(table[4]);
    // The index jumps from 4 to 6 here, so it does not follow this class's field order: Healthbar
    // is the sixth control but reads entry 6, not 5.
    Healthbar->GetTransform().SetPosition(table[6]);
    Joystick->GetTransform().SetPosition(table[7]);
    Inventory->GetTransform().SetPosition(table[8]);
}
