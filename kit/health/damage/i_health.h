// IHealth: a damage handler with hit points (the kit's Health and its
// character kinds). Hit points stay within 0 .. MaxHealth through the
// increments and decrements; 0 means dead.
#pragma once

#include "kit/health/damage/i_damage_handler.h"

namespace Tarrow {

class IHealth : public virtual IDamageHandler {
public:
    virtual bool Immortal() const = 0;
    virtual void SetImmortal(bool immortal) = 0;
    virtual int MaxHealth() const = 0;
    virtual void SetMaxHealth(int maxHealth) = 0;
    virtual int CurrentHealth() const = 0;
    virtual bool Regeneration() const = 0;
    virtual void SetRegeneration(bool regeneration) = 0;
    virtual int RegAmount() const = 0;
    virtual void SetRegAmount(int amount) = 0;
    virtual float RegDelay() const = 0;
    virtual void SetRegDelay(float seconds) = 0;
    virtual float RegInterval() const = 0;
    virtual void SetRegInterval(float seconds) = 0;
    virtual int HealthInPercent() const = 0;
    virtual bool isFull() const = 0;
    // True when hit points were added / removed.
    virtual bool IncrementHealth(int amount) = 0;
    virtual bool DecrementHealth(int damage) = 0;
};

}  // namespace Tarrow
