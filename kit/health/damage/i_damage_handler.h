// IDamageHandler: whatever takes damage records. Attackers look for the
// first component implementing it on the object of the collider they hit
// and call TakeDamage once per target; they never look for a health.
#pragma once

#include <memory>

#include "kit/health/damage/damage_info.h"
#include "kit/health/damage/damage_types.h"

namespace Tarrow {

class IDamageHandler {
public:
    virtual ~IDamageHandler() = default;
    virtual EArmorType ArmorType() const = 0;
    virtual void SetArmorType(EArmorType armorType) = 0;
    virtual bool isAlive() const = 0;
    virtual bool isPlayer() const = 0;
    virtual bool isNPC() const = 0;
    virtual int SurfaceIndex() const = 0;
    // The most recent record that reached it; null before the first.
    virtual std::shared_ptr<DamageInfo> lastDamage() const = 0;
    // A null record is ignored.
    virtual void TakeDamage(const std::shared_ptr<DamageInfo>& info) = 0;
};

}  // namespace Tarrow
