/*
 * Takes damage off an integer health, clamped between 0 and the maximum, and maps a character's
 * active state to its scene object.
 */
#include "support/test_health.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace kit_testing {

// A null record still counts as a call and reaches the shared handler, but removes no points.
void TestHealth::TakeDamage(const std::shared_ptr<Tarrow::DamageInfo>& info) {
    ++takeDamageCalls;
    DamageHandler::TakeDamage(info);
    if (info) DecrementHealth(CalcDamage(info->damage()));
}

bool TestHealth::IncrementHealth(int amount) {
    if (amount <= 0 || currentHealth >= maxHealth) return false;
    currentHealth = std::min(maxHealth, currentHealth + amount);
    return true;
}

// With 5 points left, damage of 8 leaves 0 and returns true; the next call returns false.
bool TestHealth::DecrementHealth(int damage) {
    if (damage < 1 || !isAlive()) return false;
    currentHealth = std::max(0, currentHealth - damage);
    return true;
}

bool TestCharacter::isActive() const {
    return GetObject().ActiveSelf();
}

void TestCharacter::SetActive(bool active) {
    GetObject().SetActive(active);
}

}  // namespace kit_testing
