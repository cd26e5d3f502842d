// WeaponOrders: where the input manager's orders for the weapons go (fire,
// reset, reload, fire mode, selection, dropping). By default the weapons
// manager of the running scene (a shared instance) carries them out, and
// without one they are dropped; a rig whose weapons live elsewhere puts its
// own receiver in `send`. A fresh process state has the default back.
#pragma once

namespace engine {
class Runtime;
}  // namespace engine

namespace Tarrow {

enum class EWeaponOrder {
    Fire,
    Reset,
    Reload,
    SwitchFiremode,
    SwitchAmmotype,
    ToSubWeapon,
    Drop,
    SelectPrevious,
    SelectNext,
    SelectByIndex,  // the slot is the order's argument
};

struct WeaponOrders {
    using Receiver = void (*)(engine::Runtime& runtime, EWeaponOrder order, int slot);
    static void ToWeaponsManager(engine::Runtime& runtime, EWeaponOrder order, int slot);
    static inline Receiver send = &ToWeaponsManager;
};

}  // namespace Tarrow
