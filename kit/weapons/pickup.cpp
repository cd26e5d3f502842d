/*
 * Works out what one use of a pick-up gives and whether the object then leaves the world.
 * PickupItem branches on the type, and the player, the weapons manager or the backpack answers
 * whether anything was taken. The amount can shrink with use, so Created saves it and OnRespawn
 * puts it back.
 */
#include "kit/weapons/pickup.h"

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "kit/health/player_character.h"
#include "kit/health/respawner.h"
#include "kit/utils/audio.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/weapons_manager.h"

namespace Tarrow {

void Pickup::Describe(engine::ClassBuilder<Pickup>& c) {
    c.Field("dropChance", &Pickup::dropChance)
        .Field("pickupType", &Pickup::pickupType)
        .Field("pickupDistance", &Pickup::pickupDistance)
        .Field("pickupSound", &Pickup::pickupSound)
        .Field("amount", &Pickup::amount)
        .Field("ammoIndex", &Pickup::ammoIndex)
        .Field("weaponIndex", &Pickup::weaponIndex)
        .Field("Pickuped", &Pickup::Pickuped)
        .Event("OnSpawn", &Pickup::OnSpawn)
        .Event("OnRespawn", &Pickup::OnRespawn);
}
ENGINE_REGISTER_CLASS(Pickup);

void Pickup::Created() {
    nativeAmount = amount;
}

bool Pickup::CheckDistance() const {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const engine::Transform* body = player ? player->m_Transform() : nullptr;
    return body && glm::distance(body->Position(), GetTransform().Position()) <= pickupDistance;
}

void Pickup::OnSpawn() {
    constexpr int kOutOf = 100;
    // A draw above dropChance removes it: at 75, a 75 stays and a 76 goes; at 0 even the lowest
    // draw, 1, removes it.
    if (GetRuntime().GetRandom().Range(1, kOutOf + 1) > dropChance) GetRuntime().Destroy(GetObject());
}

void Pickup::OnRespawn() {
    amount = nativeAmount;
}

void Pickup::PickupItem() {
    // Comes before the outcome is known, so listeners also hear a use that gives nothing.
    Pickuped.Invoke(GetRuntime());
    switch (pickupType) {
        case EPickupType::Health:
            if (PlayerCharacter* player = PlayerCharacter::Instance();
                player && player->IncrementHealth(amount))
                Finish();
            break;
        case EPickupType::Melee:
        case EPickupType::Firearms:
            if (WeaponsManager::PickupWeapon(weaponIndex, pickupType == EPickupType::Firearms, amount)) {
                Finish();
            } else {
                // A weapon already held: what fits goes to the backpack, the rest stays here.
                TakeAmmo();
            }
            break;
        case EPickupType::Ammo:
            if (TakeAmmo()) Respawner::StartRespawn(GetObject(), 0);
            break;
        case EPickupType::Thrown:
            // The amount drops only when the manager takes the weapon. From 3, one is used up and
            // the remaining 2 are offered to the backpack; from 1 it reaches 0 and the pick-up is
            // finished. When the manager refuses, the whole amount is offered.
            if (WeaponsManager::PickupWeapon(weaponIndex, true, amount) && --amount < 1) {
                Finish();
            } else if (TakeAmmo()) {
                // TakeAmmo has already played the sound; Finish would play it a second time.
                Respawner::StartRespawn(GetObject(), 0);
            }
            break;
    }
}

bool Pickup::TakeAmmo() {
    if (!AmmoBackpack::AddAmmo(ammoIndex, amount)) return false;
    PlaySound();
    return true;
}

void Pickup::Finish() {
    PlaySound();
    Respawner::StartRespawn(GetObject(), 0);
}

void Pickup::PlaySound() const {
    Utils::Audio::PlayClipAtPoint(pickupSound, GetTransform().Position(), 0);
}

}  // namespace Tarrow
