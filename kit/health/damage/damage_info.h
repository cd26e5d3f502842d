// DamageInfo: the record of one hit that an attacker hands to a damage
// handler. It is shared, never copied: attackers make one with
// std::make_shared, every handler it reaches keeps the same record as its
// last damage, and a hit zone scales its damage in place on the way to its
// health. Its values are read-only to everyone else; the record sets them
// itself (SetInfo, GetItByInfo).
//
// The source and the owner are generation-checked: they read null once the
// transform or the owning character is gone, however long the record is kept.
#pragma once

#include <memory>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "kit/health/damage/damage_types.h"
#include "kit/utils/interface_ref.h"

namespace Tarrow {

class ICharacter;

class DamageInfo {
public:
    DamageInfo() = default;
    // The owner must be a component (or null); one that is not is kept as none.
    DamageInfo(float damage, engine::Ref<engine::Transform> source, ICharacter* owner, EDamageType type);

    // Damage before armour and difficulty.
    float damage() const { return m_damage; }
    // What dealt it (the projectile, the weapon's root, the explosion); may be null.
    engine::Transform* source() const { return m_source.Get(); }
    // The character credited with it; may be null.
    ICharacter* owner() const;
    EDamageType type() const { return m_type; }

    void SetInfo(float damage, engine::Ref<engine::Transform> source, ICharacter* owner, EDamageType type);
    // SetInfo, returning the record for chaining.
    DamageInfo& GetItByInfo(float damage, engine::Ref<engine::Transform> source, ICharacter* owner,
                            EDamageType type);

private:
    float m_damage = 0;
    engine::Ref<engine::Transform> m_source;
    InterfaceRef<ICharacter> m_owner;
    EDamageType m_type = EDamageType::Unknown;
};

}  // namespace Tarrow
