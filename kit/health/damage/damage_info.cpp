/*
 * Fills and rewrites the shared hit record; the constructor and GetItByInfo both go through
 * SetInfo, so the owner is handled in one place.
 */
#include "kit/health/damage/damage_info.h"

#include "kit/health/damage/i_character.h"

namespace Tarrow {

DamageInfo::DamageInfo(float damage, engine::Ref<engine::Transform> source, ICharacter* owner,
                       EDamageType type) {
    SetInfo(damage, source, owner, type);
}

ICharacter* DamageInfo::owner() const {
    return m_owner.Get();
}

// The parameters are copies, so a caller may pass values read from this same record, as a hit zone
// does.
void DamageInfo::SetInfo(float damage, engine::Ref<engine::Transform> source, ICharacter* owner,
                         EDamageType type) {
    m_damage = damage;
    m_source = source;
    // Unchanged owners (a hit zone rescaling the damage) skip the cross-cast.
    if (owner != m_owner.Get()) m_owner = InterfaceRef<ICharacter>::Of(owner);
    m_type = type;
}

DamageInfo& DamageInfo::GetItByInfo(float damage, engine::Ref<engine::Transform> source, ICharacter* owner,
                                    EDamageType type) {
    SetInfo(damage, source, owner, type);
    return *this;
}

}  // namespace Tarrow
