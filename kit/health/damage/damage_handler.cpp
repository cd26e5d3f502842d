/*
 * Keeps the last damage record and turns raw damage into whole hit points. TakeDamage decides on
 * the hit marker and stores the record but removes no points; CalcDamage is a separate step for
 * derived classes, which supply the difficulty factor by overriding damageModifierByDifficulty.
 */
#include "kit/health/damage/damage_handler.h"

#include <cmath>
#include <limits>

#include "engine/core/runtime.h"
#include "engine/math/interpolate.h"
#include "kit/health/damage/damage_indicator.h"
#include "kit/health/damage/damage_settings.h"
#include "kit/health/damage/i_character.h"
#include "kit/utils/shared_instance.h"

namespace Tarrow {

namespace {
// What each armour lets through, by EArmorType value.
constexpr float kHardness[] = {1.0f, 0.8f, 0.65f, 0.5f, 0.35f};
}  // namespace

void DamageHandler::Describe(engine::ClassBuilder<DamageHandler>& c) {
    c.Field("armorType", &DamageHandler::armorType).Field("surfaceIndex", &DamageHandler::surfaceIndex);
}

void DamageHandler::TakeDamage(const std::shared_ptr<DamageInfo>& info) {
    if (!info) return;
    if (ShowsHitIndicator(*info))
        if (IDamageIndicator* hud = SharedInstance<IDamageIndicator>::Find(GetRuntime()))
            hud->ShowDamegeIndicator();
    SetLastDamage(info);
}

// Only hits credited to the player qualify. A player's hit on something that is not an NPC shows
// the marker under ForAll but not under OnlyCharacters.
bool DamageHandler::ShowsHitIndicator(const DamageInfo& info) const {
    const ICharacter* owner = info.owner();
    if (!owner) return false;
    switch (DamageSettings::DamageIndication()) {
        case DamageSettings::ForAll:
            return owner->isPlayer();
        case DamageSettings::OnlyCharacters:
            return owner->isPlayer() && isNPC();
        default:
            return false;
    }
}

float DamageHandler::getHardness() const {
    const auto index = static_cast<int32_t>(armorType);
    if (index >= 0 && index < static_cast<int32_t>(std::size(kHardness))) return kHardness[index];
    GetRuntime().GetLog().Error("Invalid ArmorType in " + Name());
    return 1;
}

int DamageHandler::CalcDamage(float damage) const {
    // Example: 40 damage on Medium armour gives 26; an NPC on Hard scales that to 20.8, which
    // rounds to 21.
    float points = getHardness() * damage;
    points *= damageModifierByDifficulty();
    // Far outside the range of hit points (or not a number): no sensible damage to round.
    if (std::isnan(points)) return 0;
    // Converting a float outside the int range is undefined, so huge values and infinities are
    // clamped. Floats just below 2^31 are 128 apart, hence this limit. NaN is handled earlier
    // because it would compare false here and reach the rounding.
    constexpr float kLimit = 2147483520.0f;  // the largest float below 2^31
    if (std::abs(points) > kLimit)
        return points > 0 ? std::numeric_limits<int>::max() : -std::numeric_limits<int>::max();
    return engine::math::RoundToInt(points);
}

}  // namespace Tarrow
