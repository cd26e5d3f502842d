// DamageHandler: the shared steps of every kit damage handler: the hit
// indicator decision, remembering the last damage record, and turning
// damage into whole hit points with armour and difficulty. A health runs
// TakeDamage first from its own TakeDamage, then CalcDamage; a hit zone
// (DamagePoint) passes records on without either.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "kit/health/damage/i_damage_handler.h"

namespace Tarrow {

class DamageHandler : public engine::Component, public virtual IDamageHandler {
public:
    EArmorType armorType = EArmorType::None;

    std::shared_ptr<DamageInfo> lastDamage() const override { return m_lastDamage; }
    bool isAlive() const override = 0;
    bool isPlayer() const override { return false; }
    bool isNPC() const override { return false; }
    // Shows the HUD's hit marker when the settings say so for this hit, then
    // keeps the record as the last damage. Alive or not makes no difference.
    void TakeDamage(const std::shared_ptr<DamageInfo>& info) override;

    EArmorType ArmorType() const override { return armorType; }
    void SetArmorType(EArmorType type) override { armorType = type; }
    int SurfaceIndex() const override { return surfaceIndex; }

    static void Describe(engine::ClassBuilder<DamageHandler>& c);

protected:
    virtual void SetLastDamage(std::shared_ptr<DamageInfo> info) { m_lastDamage = std::move(info); }
    // The difficulty's factor for this kind of handler (characters differ).
    virtual float damageModifierByDifficulty() const { return 1; }
    // hardness x damage x difficulty factor in 32-bit floats, rounded to the
    // nearest whole number, halves to even.
    int CalcDamage(float damage) const;

    int surfaceIndex = 0;

private:
    bool ShowsHitIndicator(const DamageInfo& info) const;
    // The armour's factor; an armour value outside the table logs one error and counts as 1.
    float getHardness() const;

    std::shared_ptr<DamageInfo> m_lastDamage;
};

}  // namespace Tarrow
