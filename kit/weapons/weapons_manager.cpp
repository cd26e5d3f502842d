#include "kit/weapons/weapons_manager.h"

#include "engine/core/class_info.h"
#include "kit/utils/shared_instance.h"

namespace Tarrow {

EIronsightingMode WeaponsManager::IronsightingMode(engine::Runtime& runtime) {
    const WeaponsManager* manager = SharedInstance<WeaponsManager>::Find(runtime);
    return manager ? manager->ironsightingMode : EIronsightingMode::Press;
}

// The slots come with the weapons; until then the input reaches nothing.
void WeaponsManager::WeaponFire() {}
void WeaponsManager::WeaponReset() {}
void WeaponsManager::ReloadWeapon() {}
void WeaponsManager::SwitchFiremode() {}
void WeaponsManager::SwitchAmmotype() {}
void WeaponsManager::SwitchToSubWeapon() {}
void WeaponsManager::DropCurrentWeapon() {}
void WeaponsManager::SelectPreviousWeapon() {}
void WeaponsManager::SelectNextWeapon() {}
void WeaponsManager::SelectWeaponByIndex(int) {}

void WeaponsManager::Describe(engine::ClassBuilder<WeaponsManager>& c) {
    c.Name("Tarrow.WeaponsManager");
    c.Field("ironsightingMode", &WeaponsManager::ironsightingMode);
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::WeaponsManager);
