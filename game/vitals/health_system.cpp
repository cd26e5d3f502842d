/*
 * Applies damage and clamps before notifying, so listeners never see negative health.
 */
#include "game/vitals/health_system.h"

void HealthSystem::Damage(int DamageAmount) {
    health -= DamageAmount;
    if (health < 0) health = 0;
    if (!OnhealthChaned.Empty()) OnhealthChaned.Invoke(*this, EmptyEventArgs{});
}
