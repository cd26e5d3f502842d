// Switching_Gun: the switch button's weapon cycle. It steps a selected index
// through the children of its own object by the scene's switching mode
// (the inventory's Rifle value) and shows only the selected child. It keeps
// its own index, independent of what the slot buttons switch.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

class Inventory;

class Switching_Gun : public engine::Component {
public:
    engine::Ref<Inventory> slot;  // gives the switching mode
    int SelectedWeapon = 0;
    int previousSelectedWeapon = 0;  // SelectedWeapon as of the last frame step

    // Bound to the switch button.
    void Switching();
    void SelectWeapon();

    void Started() override;
    void Frame() override;

    static void Describe(engine::ClassBuilder<Switching_Gun>& c);
};
