// The weapons manager's operations that change what the player holds and
// carries: weapon pick-ups, dropping, the sub-weapon and the selection by
// number, previous and next.
#include <algorithm>
#include <string>

#include "engine/core/component_cast.h"
#include "engine/core/runtime.h"
#include "kit/health/player_character.h"
#include "kit/utils/component_extensions.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/i_pickup.h"
#include "kit/weapons/pickup.h"
#include "kit/weapons/weapon_base.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/player_camera.h"

namespace Tarrow {

namespace {

// Where a dropped weapon appears, from the camera: ahead along the player's
// facing and a little up; and how hard it is thrown and spun.
constexpr float kDropAhead = 0.2f;
constexpr float kDropUp = 0.1f;
constexpr float kThrowPerMass = 4;
constexpr float kSpin = 15;

}  // namespace

// Index -1, which stands for nothing selected, gives null like other out-of-range values. The
// pointer goes into the vector and holds only while weapons is not resized.
WeaponSlot* WeaponsManager::Slot(int index) {
    if (index < 0 || index >= static_cast<int>(weapons.size())) return nullptr;
    return &weapons[static_cast<size_t>(index)];
}

bool WeaponsManager::WeaponIsAvailable(int index) {
    WeaponsManager* manager = m_Instance();
    const WeaponSlot* slot = manager ? manager->Slot(index) : nullptr;
    return slot && slot->available;
}

bool WeaponsManager::WeaponTypeIsStandart(int index) {
    WeaponsManager* manager = m_Instance();
    const WeaponSlot* slot = manager ? manager->Slot(index) : nullptr;
    return slot && slot->type == EWeaponType::Standart;
}

bool WeaponsManager::crowded() {
    const WeaponsManager* manager = m_Instance();
    return manager && s_weaponsCount >= manager->maxWeapons;
}

// The index changes at once, the weapon itself later in WeaponChange. Callers see to it that the
// slot is available, as nothing here checks it.
void WeaponsManager::ChangeTo(int index) {
    s_weaponIndex = index;
    StartRoutine(WeaponChange());
}

// --- Pick-ups and drops.

bool WeaponsManager::PickupWeapon(int index, bool isFArms, int ammoAmount) {
    WeaponsManager* manager = m_Instance();
    WeaponSlot* slot = manager ? manager->Slot(index) : nullptr;
    if (!slot) {
        if (manager)
            manager->GetRuntime().GetLog().Error("PickupWeapon ERROR: Array index out of range: " +
                                                 std::to_string(index));
        return false;
    }
    if (slot->available) return false;
    // Set before the count and the change below, since CalculateWeaponsCount would otherwise miss
    // the slot and could clear the index.
    slot->available = true;
    // Rounds above the magazine size are not kept: with maxAmmo 30, an ammoAmount of 45 loads 30
    // and one of 12 loads 12.
    if (isFArms)
        if (Firearms* firearm = slot->weapon ? engine::CastComponent<Firearms>(*slot->weapon) : nullptr)
            firearm->currentSlot().currentAmmo = std::min(firearm->maxAmmo, ammoAmount);
    if (s_weaponsCount < manager->maxWeapons) {
        if (s_weaponIndex < 0) manager->ChangeTo(index);
        CalculateWeaponsCount();
    } else if (slot->type == EWeaponType::Standart) {
        // At the limit only a Standart weapon forces a drop. A Keep or Thrown one is not counted,
        // so making its slot available was enough.
        manager->DropWeapon(s_weaponIndex, index);
    }
    return true;
}

void WeaponsManager::CalculateWeaponsCount() {
    WeaponsManager* manager = m_Instance();
    if (!manager) return;
    manager->CountWeapons();
    if (s_weaponsCount <= 0 && s_weaponIndex >= 0 && !WeaponIsAvailable(s_weaponIndex)) s_weaponIndex = -1;
    UpdateHud(false);
}

void WeaponsManager::DropCurrentWeapon() {
    WeaponsManager* manager = m_Instance();
    if (!manager || bespoken()) return;
    manager->DropWeapon(s_weaponIndex, manager->FirstAvailableOther());
}

// Settles which slot goes, throws its pick-up, hides the weapon and gives up the slot, then starts
// the change to newIndex. Both indices may be altered on the way.
void WeaponsManager::DropWeapon(int index, int newIndex) {
    // The first available counted slot, skipping `skip`; -1 when there is none.
    const auto firstCounted = [this](int skip) {
        for (int i = 0; i < static_cast<int>(weapons.size()); ++i) {
            const WeaponSlot& s = weapons[static_cast<size_t>(i)];
            if (i != skip && s.available && s.type == EWeaponType::Standart) return i;
        }
        return -1;
    };
    if (index < 0) {
        // Skipping newIndex keeps a weapon just picked up from being the one thrown. If it is the
        // only counted one it goes after all, and newIndex becomes -1 because it can no longer be
        // brought in.
        index = firstCounted(newIndex);
        if (index < 0) {
            index = firstCounted(-1);
            newIndex = -1;
        }
        if (index < 0) return;
    }
    WeaponSlot* slot = Slot(index);
    if (s_weaponsCount < 1 || !slot || !slot->available) return;
    if (slot->type != EWeaponType::Standart) {
        // Only counted weapons are thrown away while one is carried.
        int counted = firstCounted(newIndex);
        if (counted < 0) counted = firstCounted(-1);
        // For example, slot 0 is a Keep weapon in hand, slot 1 a Standart one, maxWeapons is 1,
        // and slot 2, also Standart, is picked up: slot 1 is thrown, newIndex becomes -1 and slot
        // 0 stays in hand.
        if (counted >= 0) {
            index = counted;
            slot = Slot(index);
            newIndex = -1;
        }
    }

    if (!slot->dropout) {
        GetRuntime().GetLog().Error("ERROR: Dropout item is null! Item index in weapons: " +
                                    std::to_string(index));
    } else {
        ThrowDropout(*slot, index);
    }
    // Hidden before ChangeTo, so that WeaponChange finds a dropped weapon inactive and skips the
    // put-away animation and its sound.
    if (WeaponBase* weapon = slot->weapon.Get()) weapon->GetObject().SetActive(false);
    slot->available = false;
    if (newIndex >= 0) ChangeTo(newIndex);
    CalculateWeaponsCount();
    // Uses the fresh count: a swap at the limit leaves the count at maxWeapons and is silent here,
    // while a plain drop from the limit sounds.
    if (s_weaponsCount < maxWeapons) PlaySwitchSound(switchWeapon);
    UpdateHud(true);
}

void WeaponsManager::ThrowDropout(const WeaponSlot& slot, int index) {
    engine::Runtime& runtime = GetRuntime();
    const engine::Transform* camera = PlayerCamera::m_Transform();
    const PlayerCharacter* player = PlayerCharacter::Instance();
    const engine::Transform* body = player ? player->m_Transform() : nullptr;
    // Without a player the throw goes along world z, and without a camera it starts at the
    // manager's own position.
    const engine::Vec3 forward = body ? body->Forward() : engine::Vec3(0, 0, 1);
    const engine::Vec3 from = camera ? camera->Position() : GetTransform().Position();
    engine::RigidBody& copy = ComponentExtensions::SpawnCopy(
        *slot.dropout, from + forward * kDropAhead + engine::Vec3(0, kDropUp, 0),
        runtime.GetRandom().Rotation());
    // Scaling by mass gives the same launch speed whatever the weapon weighs: a body of mass 3
    // gets an impulse of 12, which is speed 4.
    copy.AddForce(forward * (copy.mass * kThrowPerMass), engine::ForceMode::Impulse);
    const float spin = runtime.GetRandom().Value() > 0.5f ? kSpin : -kSpin;
    copy.AddTorque(copy.GetTransform().Up() * spin, engine::ForceMode::Impulse);

    const Firearms* firearm = slot.weapon ? engine::CastComponent<Firearms>(*slot.weapon) : nullptr;
    if (!firearm) return;  // a melee weapon's pick-up is the template's as it stands
    const int loaded = firearm->currentSlot().currentAmmo;
    // A template that already has a pick-up keeps its own settings and only takes the loaded
    // amount. Otherwise a Pickup is added below and told the slot and ammunition as well.
    if (IPickup* pickup = copy.GetObject().GetComponent<IPickup>()) {
        pickup->SetAmount(loaded);
        return;
    }
    Pickup& added = copy.GetObject().AddComponent<Pickup>();
    added.SetAmount(loaded);
    added.SetWeaponIndex(index);
    added.SetAmmoIndex(firearm->currentSlot().ammoIndex);
    added.SetPickupType(EPickupType::Firearms);
}

// --- The sub-weapon.

void WeaponsManager::SwitchToSubWeapon() {
    WeaponsManager* manager = m_Instance();
    if (!manager || !CanTakeOrders() || isMelee()) return;
    const WeaponSlot* slot = manager->Slot(s_weaponIndex);
    if (!slot || !slot->subWeapon) return;
    // The sub-weapon is a second behaviour of the same object: nothing is shown or hidden.
    s_isSubweapon = !s_isSubweapon;
    // The object stays the same, so s_weaponGo is left alone; s_firearm is derived again so that
    // reload orders and the HUD use the new behaviour.
    s_weapon = s_isSubweapon ? slot->subWeapon : slot->weapon;
    s_firearm = s_weapon ? engine::CastComponent<Firearms>(*s_weapon) : nullptr;
    PlaySwitchSound(manager->subWeaponOnOff);
    UpdateHud(false);
}

// --- Selection.

bool WeaponsManager::CanSelect() {
    // The order matters: bespoken is true without a weapon, so s_weapon is only dereferenced when
    // it is set.
    return !bespoken() && s_weapon->weaponReady();
}

void WeaponsManager::SelectWeaponByIndex(int index) {
    WeaponsManager* manager = m_Instance();
    if (!manager || !CanSelect() || index == s_weaponIndex || !WeaponIsAvailable(index)) return;
    manager->ChangeTo(index);
}

void WeaponsManager::SelectNextWeapon() {
    WeaponsManager* manager = m_Instance();
    if (!manager || !CanSelect()) return;
    const int count = static_cast<int>(manager->weapons.size());
    // With slots 0 and 2 available out of four and 2 current, slot 3 is tried and refused, then
    // the second loop finds slot 0.
    for (int i = s_weaponIndex + 1; i < count; ++i)
        if (WeaponIsAvailable(i)) return manager->ChangeTo(i);
    for (int i = 0; i < count; ++i)
        if (i != s_weaponIndex && WeaponIsAvailable(i)) return manager->ChangeTo(i);
}

void WeaponsManager::SelectPreviousWeapon() {
    WeaponsManager* manager = m_Instance();
    if (!manager || !CanSelect()) return;
    // With no slot selected (-1) this loop does not run, and the next one starts from the last
    // slot.
    for (int i = s_weaponIndex - 1; i >= 0; --i)
        if (WeaponIsAvailable(i)) return manager->ChangeTo(i);
    for (int i = static_cast<int>(manager->weapons.size()) - 1; i >= 0; --i)
        if (i != s_weaponIndex && WeaponIsAvailable(i)) return manager->ChangeTo(i);
}

}  // namespace Tarrow
