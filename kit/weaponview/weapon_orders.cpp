/*
 * Carries an order out on the weapons manager that the running scene shares. Senders call through
 * the send pointer, which holds ToWeaponsManager unless replaced. The manager is looked up for
 * each order, so none is kept across scenes, and an order that finds none is dropped. Only
 * SelectByIndex reads the slot.
 */
#include "kit/weaponview/weapon_orders.h"

#include "engine/core/process_state.h"
#include "kit/utils/shared_instance.h"
#include "kit/weapons/weapons_manager.h"

namespace Tarrow {

namespace {
// kReset is not read anywhere: its initialiser is there to register the callback, which puts the
// default receiver back at each process state reset.
[[maybe_unused]] const bool kReset =
    engine::ProcessState::OnReset([] { WeaponOrders::send = &WeaponOrders::ToWeaponsManager; });
}  // namespace

void WeaponOrders::ToWeaponsManager(engine::Runtime& runtime, EWeaponOrder order, int slot) {
    WeaponsManager* weapons = SharedInstance<WeaponsManager>::Find(runtime);
    if (!weapons) return;
    switch (order) {
        case EWeaponOrder::Fire:
            weapons->WeaponFire();
            break;
        case EWeaponOrder::Reset:
            weapons->WeaponReset();
            break;
        case EWeaponOrder::Reload:
            weapons->ReloadWeapon();
            break;
        case EWeaponOrder::SwitchFiremode:
            weapons->SwitchFiremode();
            break;
        case EWeaponOrder::SwitchAmmotype:
            weapons->SwitchAmmotype();
            break;
        case EWeaponOrder::ToSubWeapon:
            weapons->SwitchToSubWeapon();
            break;
        case EWeaponOrder::Drop:
            weapons->DropCurrentWeapon();
            break;
        case EWeaponOrder::SelectPrevious:
            weapons->SelectPreviousWeapon();
            break;
        case EWeaponOrder::SelectNext:
            weapons->SelectNextWeapon();
            break;
        case EWeaponOrder::SelectByIndex:
            weapons->SelectWeaponByIndex(slot);
            break;
    }
}

}  // namespace Tarrow
