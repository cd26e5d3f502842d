// HealthSystem: a plain health value between 0 and its maximum, with an
// event raised after every Damage call (also when nothing changed). It is
// not a component; whoever creates one shares it with its displays.
#pragma once

#include "engine/core/listeners.h"

struct EmptyEventArgs {};

class HealthSystem;

// Listeners of a HealthSystem's change, called in the order they were added
// with the health system as sender.
using HealthChangedEvent = engine::Listeners<HealthSystem&, const EmptyEventArgs&>;

class HealthSystem {
public:
    HealthChangedEvent OnhealthChaned;

    // healthmax must be positive; health starts full.
    explicit HealthSystem(int max) : health(max), healthmax(max) {}

    int GetHealth() const { return health; }
    float GetHealthPercent() const { return static_cast<float>(health) / static_cast<float>(healthmax); }
    // Lowers health, never below 0; a negative amount heals past the maximum.
    void Damage(int DamageAmount);

private:
    int health;
    int healthmax;
};
