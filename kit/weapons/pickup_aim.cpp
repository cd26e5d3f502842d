/*
 * Turns what the camera points at into a crosshair and, after a use press, a collected pick-up.
 * UseItem only sets a flag; the next AimStep on a tagged collider acts on it, so pressing and
 * collecting are separate steps linked by static state. That state also holds the last collider,
 * which saves looking up the same pick-up at each step, and the crosshair mode, which UseItem
 * reads to refuse a press.
 */
#include "kit/weapons/pickup_aim.h"

#include "engine/core/process_state.h"
#include "engine/core/scene_object.h"
#include "kit/health/player_character.h"
#include "kit/hud/hud_elements.h"
#include "kit/settings/settings_links.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/pickup.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"

namespace Tarrow {

const bool PickupAim::s_resetRegistered = engine::ProcessState::OnReset([] {
    s_hitCollider.Reset();
    s_prevHitCollider.Reset();
    s_tmpPickup = {};
    s_inputUse = false;
    s_dirtHair = false;
    s_crosshairMode = ECrosshairMode::Point;
});

bool PickupAim::AimStep(engine::Collider* hit) {
    if (!hit) return false;
    s_hitCollider = hit;
    if (!hit->GetObject().HasTag(Pickup::kTag)) return false;
    // Set before PickupStep, because the Reset it makes after a use returns early without this
    // flag.
    s_dirtHair = true;
    PickupStep();
    s_prevHitCollider = s_hitCollider;
    return true;
}

void PickupAim::PickupStep() {
    if (s_inputUse) {
        if (IPickup* pickup = s_tmpPickup.Get(); pickup && pickup->CheckDistance()) pickup->PickupItem();
        // Cleared even when the pick-up was gone or out of reach, so one press gets one try.
        s_inputUse = false;
        Reset();
        return;
    }
    // The empty test matters after a use: Reset drops the pick-up, but AimStep then stores the
    // same collider as the previous one, so comparing colliders alone would not look it up again
    // while the aim stays there.
    if (s_hitCollider.Get() != s_prevHitCollider.Get() || !s_tmpPickup) {
        const engine::Collider* collider = s_hitCollider.Get();
        s_tmpPickup = collider ? FindOn<IPickup>(collider->GetObject()) : InterfaceRef<IPickup>();
        if (SettingsLinks::setCrosshairColor) SettingsLinks::setCrosshairColor(ECrosshairColor::Normal);
    }
    const IPickup* pickup = s_tmpPickup.Get();
    if (!pickup || !pickup->CheckDistance()) return;
    s_crosshairMode = CrosshairModeFor(*pickup);
    Show(s_crosshairMode);
}

void PickupAim::Reset() {
    if (!s_dirtHair) return;
    s_dirtHair = false;
    s_tmpPickup = {};
    s_prevHitCollider.Reset();
    s_crosshairMode = ECrosshairMode::Point;
    Show(ECrosshairMode::Point);
}

void PickupAim::ShowOnHud(ECrosshairMode mode) {
    if (const HudElements* hud = HudElements::Instance()) hud->crosshair.SetPointSprite(mode);
}

void PickupAim::Show(ECrosshairMode mode) {
    if (showPointSprite) showPointSprite(mode);
}

ECrosshairMode PickupAim::CrosshairModeFor(const IPickup& pickup) {
    switch (pickup.PickupType()) {
        case EPickupType::Health: {
            const PlayerCharacter* player = PlayerCharacter::Instance();
            return !player || player->isFull() ? ECrosshairMode::Cancel : ECrosshairMode::Health;
        }
        case EPickupType::Melee:
        case EPickupType::Firearms:
        case EPickupType::Thrown: {
            const int slot = pickup.WeaponIndex();
            // A weapon already held is worth only its cartridges: Ammo when it has some and the
            // backpack has room for that type, otherwise Cancel, as for a held melee weapon.
            if (WeaponsManager::WeaponIsAvailable(slot))
                return pickup.PickupType() != EPickupType::Melee && pickup.Amount() > 0 &&
                               !AmmoBackpack::IsFull(pickup.AmmoIndex())
                           ? ECrosshairMode::Ammo
                           : ECrosshairMode::Cancel;
            return WeaponsManager::WeaponTypeIsStandart(slot) && WeaponsManager::crowded()
                       ? ECrosshairMode::Swap
                       : ECrosshairMode::Hand;
        }
        case EPickupType::Ammo:
            return AmmoBackpack::IsFull(pickup.AmmoIndex()) ? ECrosshairMode::Cancel : ECrosshairMode::Ammo;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return ECrosshairMode::Hand;
}

void PickupAim::UseItem() {
    const PlayerCharacter* player = PlayerCharacter::Instance();
    if (s_inputUse || s_crosshairMode == ECrosshairMode::Cancel || !player || !player->isAlive()) return;
    if (FirstPersonWeaponSway::ironsightZooming() || FirstPersonWeaponSway::isChanging() ||
        FirstPersonWeaponSway::isPlaying())
        return;
    // While zoomed, the press only starts leaving the zoom; collecting takes another press.
    if (FirstPersonWeaponSway::ironsightZoomed()) {
        FirstPersonWeaponSway::IronsightUnzoom();
        return;
    }
    s_inputUse = true;
}

}  // namespace Tarrow
