// DamagePoint: a hit zone on a child collider of a body. It scales each
// record's damage by its own factor, in place on the caller's record, and
// passes the record on to the health it belongs to; its own armour plays no
// part (the health's applies). It finds that health once, before its first
// frame: the first IHealth on its own object, else on its nearest ancestor.
// Without one, every call writes one error line and the hit is ignored.
#pragma once

#include "kit/health/damage/damage_handler.h"
#include "kit/health/damage/i_health.h"
#include "kit/utils/interface_ref.h"

namespace Tarrow {

class DamagePoint : public DamageHandler {
public:
    // The zone's factor; scene data keeps it within 0 .. 10, the code does not clamp.
    float damageModifier = 1;

    void Started() override;
    void TakeDamage(const std::shared_ptr<DamageInfo>& info) override;
    // Those of the health; none / false without one.
    std::shared_ptr<DamageInfo> lastDamage() const override;
    bool isAlive() const override;
    bool isPlayer() const override;
    bool isNPC() const override;

    static void Describe(engine::ClassBuilder<DamagePoint>& c);

private:
    // The health, or null after writing the error line.
    IHealth* checkHealth() const;

    InterfaceRef<IHealth> m_Health;
};

}  // namespace Tarrow
