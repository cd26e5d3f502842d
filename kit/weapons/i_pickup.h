// IPickup: what others need of a pick-up in the world: what it gives, how
// much, for which ammunition type and weapon slot, whether the player is
// near enough, and collecting it. A stuck arrow is one: its pick-up stays
// off while it flies.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "engine/core/data_codec.h"

namespace Tarrow {

enum class EPickupType : int32_t { Health = 0, Melee = 1, Firearms = 2, Ammo = 3, Thrown = 4 };

class IPickup {
public:
    virtual ~IPickup() = default;
    virtual EPickupType PickupType() const = 0;
    virtual void SetPickupType(EPickupType type) = 0;
    virtual int Amount() const = 0;
    virtual void SetAmount(int amount) = 0;
    virtual int AmmoIndex() const = 0;
    virtual void SetAmmoIndex(int index) = 0;
    virtual int WeaponIndex() const = 0;
    virtual void SetWeaponIndex(int index) = 0;
    // The player is near enough to collect it.
    virtual bool CheckDistance() const = 0;
    virtual void PickupItem() = 0;
};

}  // namespace Tarrow

namespace engine {

template <>
struct EnumNames<Tarrow::EPickupType> {
    using E = Tarrow::EPickupType;
    static constexpr std::array<std::pair<E, const char*>, 5> values{{{E::Health, "Health"},
                                                                      {E::Melee, "Melee"},
                                                                      {E::Firearms, "Firearms"},
                                                                      {E::Ammo, "Ammo"},
                                                                      {E::Thrown, "Thrown"}}};
};

}  // namespace engine
