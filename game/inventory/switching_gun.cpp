/*
 * Turns button presses into a child index and makes the active flags of the children match it.
 * Started applies the initial index, Switching moves it by the mode read from the linked
 * inventory, and Frame records it so that a later press can tell whether it changed.
 */
#include "game/inventory/switching_gun.h"

#include "engine/core/runtime.h"
#include "game/inventory/inventory.h"

ENGINE_REGISTER_CLASS(Switching_Gun);

void Switching_Gun::Describe(engine::ClassBuilder<Switching_Gun>& c) {
    c.Field("slot", &Switching_Gun::slot);
    c.Field("SelectedWeapon", &Switching_Gun::SelectedWeapon);
    c.Field("previousSelectedWeapon", &Switching_Gun::previousSelectedWeapon);
    c.Operation("Switching", &Switching_Gun::Switching);
    c.Operation("SelectWeapon", &Switching_Gun::SelectWeapon);
}

void Switching_Gun::Started() {
    SelectWeapon();
}

void Switching_Gun::Frame() {
    previousSelectedWeapon = SelectedWeapon;
}

// Starting at 0, mode 1 alternates 0, 3, 0; mode 2 runs 0, 2, 3, 0; mode 3 and above run 0, 3, 2,
// 1, 0. Modes below 1 leave the index alone.
void Switching_Gun::Switching() {
    const int mode = slot->Rifle;
    const int s = SelectedWeapon;
    if (mode == 1) {
        SelectedWeapon = s <= 0 ? 3 : 0;
    } else if (mode == 2) {
        SelectedWeapon = s <= 0 ? 2 : s == 3 ? 0 : s + 1;
    } else if (mode >= 3) {
        GetRuntime().GetLog().Info("rtyu");
        SelectedWeapon = s <= 0 ? 3 : s - 1;
    }
    // Compared with the last frame step's value, not with the value before this press.
    if (SelectedWeapon != previousSelectedWeapon) SelectWeapon();
}

// Sets every child's flag, so an index that matches no child hides them all.
void Switching_Gun::SelectWeapon() {
    const engine::Transform& own = GetTransform();
    for (size_t i = 0; i < own.ChildCount(); ++i)
        own.Child(i).GetObject().SetActive(static_cast<int>(i) == SelectedWeapon);
}
