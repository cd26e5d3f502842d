/*
 * Keeps one selected slot and the weapon behind it in static state, and passes the player's orders
 * on to that weapon when nothing bars them. A change runs in two steps: a caller sets
 * s_weaponIndex and starts the WeaponChange routine, which waits for running animations, puts the
 * old weapon away and then points s_weapon, s_firearm and s_weaponGo at the new slot. Between the
 * two steps the index is ahead of the weapon, so code that uses both must allow for that.
 * UpdateHud copies the resulting state to the HUD.
 */
#include "kit/weapons/weapons_manager.h"

#include <algorithm>

#include "engine/core/class_info.h"
#include "engine/core/component_cast.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "kit/health/player_character.h"
#include "kit/hud/hud_elements.h"
#include "kit/settings/game_settings.h"
#include "kit/settings/settings_links.h"
#include "kit/utils/shared_instance.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/firearms.h"
#include "kit/weapons/weapon_base.h"
#include "kit/weaponview/first_person_weapon_sway.h"

namespace Tarrow {

namespace {

FirstPersonWeaponSway* ViewUnder(const engine::SceneObject* weapon) {
    return weapon ? weapon->GetComponentInChildren<FirstPersonWeaponSway>(true) : nullptr;
}

}  // namespace

// The state is static and outlives a scene, so a new static member needs its line here as well, or
// a reset leaves its old value behind.
const bool WeaponsManager::s_resetRegistered = engine::ProcessState::OnReset([] {
    s_instance.Reset();
    s_weaponGo.Reset();
    s_weapon.Reset();
    s_firearm.Reset();
    s_weaponIndex = -1;
    s_weaponsCount = 0;
    s_isSubweapon = false;
    s_audio.Reset();
});

void WeaponSlot::Describe(engine::RecordBuilder<WeaponSlot>& r) {
    r.Name("WeaponSlot");
    r.Field("available", &WeaponSlot::available)
        .Field("type", &WeaponSlot::type)
        .Field("weapon", &WeaponSlot::weapon)
        .Field("subWeapon", &WeaponSlot::subWeapon)
        .Field("dropout", &WeaponSlot::dropout);
}

void WeaponsManager::Describe(engine::ClassBuilder<WeaponsManager>& c) {
    c.Name("Tarrow.WeaponsManager");
    c.Field("maxWeapons", &WeaponsManager::maxWeapons)
        .Field("switchWeapon", &WeaponsManager::switchWeapon)
        .Field("switchShootingMode", &WeaponsManager::switchShootingMode)
        .Field("subWeaponOnOff", &WeaponsManager::subWeaponOnOff)
        .Field("switchProjectile", &WeaponsManager::switchProjectile)
        .Field("ironsightingMode", &WeaponsManager::ironsightingMode)
        .Field("weapons", &WeaponsManager::weapons);
}

ENGINE_REGISTER_CLASS(Tarrow::WeaponsManager);

EIronsightingMode WeaponsManager::IronsightingMode(engine::Runtime& runtime) {
    const WeaponsManager* manager = SharedInstance<WeaponsManager>::Find(runtime);
    return manager ? manager->ironsightingMode : EIronsightingMode::Press;
}

// Once found, the manager is answered from s_instance. When that reference is empty the current
// runtime is searched, and a search without result stores null, so the next call searches again.
WeaponsManager* WeaponsManager::m_Instance() {
    if (WeaponsManager* kept = s_instance.Get()) return kept;
    const engine::Runtime* runtime = engine::Runtime::Current();
    s_instance = runtime ? runtime->FindComponent<WeaponsManager>() : nullptr;
    return s_instance.Get();
}

WeaponBase* WeaponsManager::m_Weapon() {
    return s_weapon.Get();
}

Firearms* WeaponsManager::m_Firearm() {
    return s_firearm.Get();
}

bool WeaponsManager::isMelee() {
    return !s_firearm;
}

int WeaponsManager::size() {
    const WeaponsManager* manager = m_Instance();
    return manager ? static_cast<int>(manager->weapons.size()) : 0;
}

// --- Set-up.

void WeaponsManager::Created() {
    // The index stays -1 until Started selects a slot, although SetCurrent below already makes the
    // first slot's weapon current.
    s_weaponIndex = -1;
    s_weaponsCount = 0;
    s_isSubweapon = false;
    s_instance = this;
    // Clamps the limit to between 1 and the number of slots: 5 with three slots becomes 3, and 0
    // becomes 1. The outer max keeps it at 1 even with no slots.
    maxWeapons = std::max(1, std::min(maxWeapons, static_cast<int>(weapons.size())));
    s_audio = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = s_audio.Get()) source->output = GameSettings::SFXOutput();
    SetCurrent(weapons.empty() ? nullptr : weapons.front().weapon.Get());
    SettingsLinks::updateWeaponHud = &WeaponsManager::UpdateHud;
}

void WeaponsManager::Destroyed() {
    // A newer manager's Created puts itself in s_instance and sets the hook again; the test keeps
    // an older manager that goes later from clearing the newer one's hook.
    if (s_instance == this) SettingsLinks::updateWeaponHud = nullptr;
}

// Settles what the player starts with, in slot order, then brings in the first available slot. The
// loop leaves the weapons inactive; WeaponChange activates the selected one.
void WeaponsManager::Started() {
    for (size_t i = 0; i < weapons.size(); ++i) {
        WeaponSlot& slot = weapons[i];
        WeaponBase* weapon = slot.weapon.Get();
        if (!weapon) continue;
        engine::SceneObject& object = weapon->GetObject();
        object.SetActive(true);
        if (slot.type == EWeaponType::Thrown) {
            const Firearms* firearm = engine::CastComponent<Firearms>(*weapon);
            // Replaces the value from the scene: a Thrown firearm is unavailable only when both
            // the weapon and its stock are empty, and a Thrown weapon that is no firearm is
            // available.
            slot.available =
                !(firearm && firearm->isEmpty() && AmmoBackpack::IsEmpty(firearm->currentSlot().ammoIndex));
        }
        // Slots beyond the limit are thrown: with maxWeapons 2 and slots 0, 1 and 2 available and
        // Standart, slot 2 goes. A slot that is not available can get here too, but DropWeapon
        // returns without effect for it.
        if (s_weaponsCount >= maxWeapons && slot.type == EWeaponType::Standart) {
            DropWeapon(static_cast<int>(i), -1);
        } else if (slot.available && slot.type == EWeaponType::Standart) {
            ++s_weaponsCount;
        }
        object.SetActive(false);
    }
    if (SelectFirstAvailable()) StartRoutine(WeaponChange());
    UpdateHud(false);
    // Called directly because UpdateHud returns early without a living player, while the
    // crosshair, panel and move speed are set in that case too.
    RefreshCrosshairAndPanel();
}

void WeaponsManager::SetCurrent(WeaponBase* weapon) {
    s_weapon = weapon;
    s_weaponGo = weapon ? &weapon->GetObject() : nullptr;
    s_firearm = weapon ? engine::CastComponent<Firearms>(*weapon) : nullptr;
}

// --- Orders.

bool WeaponsManager::bespoken() {
    // No weapon counts as busy, so callers that get false may use s_weapon without a null test.
    if (!s_weapon) return true;
    if (const Firearms* firearm = s_firearm.Get(); firearm && firearm->isReloading()) return true;
    if (!PlayerCharacter::InstanceAlive()) return true;
    if (FirstPersonWeaponSway::ironsightZooming()) return true;
    return FirstPersonWeaponSway::isChanging();
}

bool WeaponsManager::CanTakeOrders() {
    // The index is tested as well because Created sets a current weapon before a slot is selected.
    return !bespoken() && s_weaponIndex >= 0;
}

void WeaponsManager::WeaponFire() {
    if (CanTakeOrders()) s_weapon->StartShooting();
}

void WeaponsManager::WeaponReset() {
    if (CanTakeOrders()) s_weapon->WeaponReset();
}

void WeaponsManager::ReloadWeapon() {
    if (CanTakeOrders() && !isMelee()) s_firearm->StartReloading();
}

void WeaponsManager::SwitchFiremode() {
    if (CanTakeOrders() && !isMelee() && s_weapon->SwitchShootingMode())
        PlaySwitchSound(m_Instance() ? m_Instance()->switchShootingMode : nullptr);
}

void WeaponsManager::SwitchAmmotype() {
    if (CanTakeOrders() && !isMelee() && s_firearm->SwitchProjectileType())
        PlaySwitchSound(m_Instance() ? m_Instance()->switchProjectile : nullptr);
}

void WeaponsManager::PlaySwitchSound(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* source = s_audio.Get();
    if (source && clip) source->PlayOnce(clip, 1);
}

// --- HUD.

void WeaponsManager::UpdateHud(bool updateAll) {
    if (!PlayerCharacter::InstanceAlive()) return;
    const HudElements* hud = HudElements::Instance();
    const Firearms* firearm = s_firearm.Get();
    if (hud && firearm) {
        const int ammoIndex = firearm->currentSlot().ammoIndex;
        hud->crosshair.UpdatePosition(firearm->dispersion);
        hud->weaponInformer.UpdateAmmoIcon(AmmoBackpack::GetHudIcon(ammoIndex));
        hud->weaponInformer.UpdateCurrentAmmoInfo(firearm->currentSlot().currentAmmo);
        hud->weaponInformer.UpdateAllAmmoInfo(AmmoBackpack::GetCurrentAmmo(ammoIndex));
        hud->weaponInformer.UpdateShootingModeIcon(firearm->firingMode());
    }
    if (updateAll) RefreshCrosshairAndPanel();
}

void WeaponsManager::RefreshCrosshairAndPanel() {
    const bool selected = s_weaponIndex >= 0;
    // Done before the HUD test, so the moveSpeed set by a weapon view is undone even without a
    // HUD.
    if (!selected) FirstPersonWeaponSway::moveSpeed = 1.0f;
    const HudElements* hud = HudElements::Instance();
    if (!hud) return;
    ECrosshairView view = ECrosshairView::None;
    if (selected && GameSettings::ShowCrosshair() && !FirstPersonWeaponSway::ironsightZoomed() &&
        !FirstPersonWeaponSway::ironsightZooming())
        if (const FirstPersonWeaponSway* sway = ViewUnder(s_weaponGo.Get())) view = sway->crosshairView;
    hud->crosshair.SetActive(view);
    hud->weaponInformer.SetActive(selected && !isMelee());
}

// --- Weapon changes.

int WeaponsManager::FirstAvailableOther() const {
    for (int i = 0; i < static_cast<int>(weapons.size()); ++i)
        if (i != s_weaponIndex && weapons[static_cast<size_t>(i)].available) return i;
    return -1;
}

bool WeaponsManager::SelectFirstAvailable() {
    const int index = FirstAvailableOther();
    if (index < 0) return false;
    s_weaponIndex = index;
    return true;
}

void WeaponsManager::CountWeapons() {
    s_weaponsCount = static_cast<int>(std::count_if(weapons.begin(), weapons.end(), [](const WeaponSlot& s) {
        return s.available && s.type == EWeaponType::Standart;
    }));
}

void WeaponsManager::ChangeEmptyToFirstAvaliable() {
    if (FirstPersonWeaponSway::isChanging()) return;
    WeaponsManager* manager = m_Instance();
    if (!manager) return;
    // A firearm with stock left is kept, whatever is loaded in it. A weapon that is no firearm
    // passes this test.
    if (const Firearms* firearm = s_firearm.Get();
        firearm && !AmmoBackpack::IsEmpty(firearm->currentSlot().ammoIndex))
        return;
    if (WeaponSlot* current = manager->Slot(s_weaponIndex); current && current->type == EWeaponType::Thrown) {
        current->available = false;
        manager->SelectFirstAvailable();
        manager->CountWeapons();
        manager->StartRoutine(manager->WeaponChange());
        return;
    }
    if (manager->SelectFirstAvailable()) manager->StartRoutine(manager->WeaponChange());
}

// Reads s_weaponIndex only after the waits, so the index that stands at that moment decides which
// weapon comes in.
engine::Routine WeaponsManager::WeaponChange() {
    while (FirstPersonWeaponSway::isPlaying()) co_await engine::NextFrame{};
    if (FirstPersonWeaponSway::ironsightZoomed()) {
        FirstPersonWeaponSway::IronsightUnzoom();
        while (FirstPersonWeaponSway::ironsightZooming()) co_await engine::NextFrame{};
    }
    // An inactive object has nothing to put away. This is so for the first change after Started,
    // and when DropWeapon has already hidden the weapon in hand.
    if (engine::SceneObject* current = s_weaponGo.Get(); current && current->ActiveSelf()) {
        if (s_weaponsCount >= 1) PlaySwitchSound(switchWeapon);
        if (FirstPersonWeaponSway* view = ViewUnder(current)) view->DropoutAnimation();
    }
    while (FirstPersonWeaponSway::isChanging()) co_await engine::NextFrame{};
    // Must come before SetCurrent, which overwrites s_weaponGo, the reference used here to hide
    // the old object.
    if (engine::SceneObject* current = s_weaponGo.Get()) current->SetActive(false);
    if (s_weaponIndex >= 0 && s_weaponIndex < static_cast<int>(weapons.size())) {
        // SetCurrent takes the slot's main weapon, so a sub-weapon choice does not survive a
        // change.
        s_isSubweapon = false;
        SetCurrent(weapons[static_cast<size_t>(s_weaponIndex)].weapon.Get());
        if (engine::SceneObject* next = s_weaponGo.Get()) {
            next->SetActive(true);
            if (FirstPersonWeaponSway* view = ViewUnder(next)) view->DropinAnimation();
        }
    }
    UpdateHud(true);
}

}  // namespace Tarrow
