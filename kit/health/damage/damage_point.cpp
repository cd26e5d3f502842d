/*
 * Forwards damage and state queries from a hit zone to the health it belongs to. Each of them goes
 * through checkHealth, so a missing health gives null, false or an ignored hit. The health is
 * looked up only in Started; calls before that find none.
 */
#include "kit/health/damage/damage_point.h"

#include "engine/core/runtime.h"

namespace Tarrow {

void DamagePoint::Describe(engine::ClassBuilder<DamagePoint>& c) {
    c.Inherit<DamageHandler>();
    c.Field("damageModifier", &DamagePoint::damageModifier);
}

void DamagePoint::Started() {
    m_Health = FindInParent<IHealth>(GetObject());
}

IHealth* DamagePoint::checkHealth() const {
    // Read on each call, since the health may be gone by now.
    IHealth* health = m_Health.Get();
    if (!health) GetRuntime().GetLog().Error("Health componenet is not setup. Error in: " + Name());
    return health;
}

void DamagePoint::TakeDamage(const std::shared_ptr<DamageInfo>& info) {
    IHealth* health = checkHealth();
    if (!health || !info) return;
    // With a factor of 2.5, a record of 20 becomes 50, and the health receives 50. The change
    // stays in the record, so passing it through a second zone would scale it again.
    info->SetInfo(info->damage() * damageModifier, engine::Ref<engine::Transform>(info->source()),
                  info->owner(), info->type());
    health->TakeDamage(info);
}

std::shared_ptr<DamageInfo> DamagePoint::lastDamage() const {
    IHealth* health = checkHealth();
    return health ? health->lastDamage() : nullptr;
}

bool DamagePoint::isAlive() const {
    IHealth* health = checkHealth();
    return health && health->isAlive();
}

bool DamagePoint::isPlayer() const {
    IHealth* health = checkHealth();
    return health && health->isPlayer();
}

bool DamagePoint::isNPC() const {
    IHealth* health = checkHealth();
    return health && health->isNPC();
}

}  // namespace Tarrow

ENGINE_REGISTER_CLASS(Tarrow::DamagePoint);
