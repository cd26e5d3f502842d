// WeaponsManager: the player's weapon slots, the one the input manager
// forwards fire, reload and selection to. Found as a shared instance.
#pragma once

#include "engine/core/component.h"
#include "kit/weapons/weapon_enums.h"

namespace Tarrow {

class WeaponsManager : public engine::Component {
public:
    EIronsightingMode ironsightingMode = EIronsightingMode::Press;

    // The running manager's ironsighting mode; Press while there is none.
    static EIronsightingMode IronsightingMode(engine::Runtime& runtime);

    // Input from the input manager's update.
    void WeaponFire();
    void WeaponReset();
    void ReloadWeapon();
    void SwitchFiremode();
    void SwitchAmmotype();
    void SwitchToSubWeapon();
    void DropCurrentWeapon();
    void SelectPreviousWeapon();
    void SelectNextWeapon();
    void SelectWeaponByIndex(int index);

    static void Describe(engine::ClassBuilder<WeaponsManager>& c);
};

}  // namespace Tarrow
