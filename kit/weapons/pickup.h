// Pickup: something in the world the player collects by looking at it and
// pressing use (the camera's aim step finds it by its collider's tag
// "Tarrow/Pickup"): health for the player, a weapon for a slot of the
// weapons manager, or cartridges for the ammunition backpack. A weapon the
// player already holds gives its cartridges instead. A collected pick-up
// goes through its Respawner's cycle (and comes back with its amount) or is
// destroyed; one dropped at a death first draws whether it stays at all.
#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/ui/event_list.h"
#include "kit/weapons/i_pickup.h"

namespace Tarrow {

class Pickup : public engine::Component, public IPickup {
public:
    // The collider tag the camera's aim step recognises.
    static constexpr const char* kTag = "Tarrow/Pickup";

    int dropChance = 75;  // percent: a pick-up dropped at a death stays
    EPickupType pickupType = EPickupType::Health;
    float pickupDistance = 1.5f;  // metres from the player, at most
    engine::Ref<engine::AudioClip> pickupSound;
    int amount = 10;  // health points, cartridges, or the loaded count of a weapon
    int ammoIndex = 0;
    int weaponIndex = 0;
    engine::EventList Pickuped;  // at every use

    // --- IPickup.
    EPickupType PickupType() const override { return pickupType; }
    void SetPickupType(EPickupType type) override { pickupType = type; }
    int Amount() const override { return amount; }
    void SetAmount(int value) override { amount = value; }
    int AmmoIndex() const override { return ammoIndex; }
    void SetAmmoIndex(int index) override { ammoIndex = index; }
    int WeaponIndex() const override { return weaponIndex; }
    void SetWeaponIndex(int index) override { weaponIndex = index; }
    // The player character is within pickupDistance (false without one).
    bool CheckDistance() const override;
    void PickupItem() override;

    // "OnSpawn", from a death's drops: stays with dropChance percent, else goes.
    void OnSpawn();
    // "OnRespawn": back to the amount it was made with.
    void OnRespawn();

    void Created() override;

    static void Describe(engine::ClassBuilder<Pickup>& c);

private:
    // Offers `amount` to the backpack; true when some of it fitted.
    bool TakeAmmo();
    // The sound where it lay, then the respawn cycle (or the end).
    void Finish();
    void PlaySound() const;

    int nativeAmount = 0;
};

}  // namespace Tarrow
