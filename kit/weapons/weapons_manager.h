// WeaponsManager: the player's weapons, one per slot, on the player rig. It
// selects the current weapon, forwards the input manager's fire, reload and
// switch orders to it unless it is busy (reloading, zooming, changing
// weapons, or the player is dead), keeps the HUD's weapon panel and
// crosshair up to date, and changes away from a weapon that is spent. Its
// state is process-wide, so weapons reach it without a link; the operations
// are static and work on the manager of the running scene.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/physics/rigid_body.h"
#include "kit/weapons/weapon_enums.h"

namespace Tarrow {

class WeaponBase;
class Firearms;

struct WeaponSlot {
    bool available = false;  // the player holds this weapon
    EWeaponType type = EWeaponType::Standart;
    engine::Ref<WeaponBase> weapon;
    engine::Ref<WeaponBase> subWeapon;       // the slot's alternative weapon
    engine::Ref<engine::RigidBody> dropout;  // thrown when the weapon is dropped

    static void Describe(engine::RecordBuilder<WeaponSlot>& r);
};

class WeaponsManager : public engine::Component {
public:
    int maxWeapons = 1;  // counted (Standart) weapons held at most
    engine::Ref<engine::AudioClip> switchWeapon;
    engine::Ref<engine::AudioClip> switchShootingMode;
    engine::Ref<engine::AudioClip> subWeaponOnOff;
    engine::Ref<engine::AudioClip> switchProjectile;
    EIronsightingMode ironsightingMode = EIronsightingMode::Press;
    std::vector<WeaponSlot> weapons;

    // --- Process-wide state.
    static WeaponsManager* instance() { return s_instance.Get(); }
    static engine::SceneObject* weaponGo() { return s_weaponGo.Get(); }
    static WeaponBase* m_Weapon();
    static Firearms* m_Firearm();
    static int weaponIndex() { return s_weaponIndex; }
    static int weaponsCount() { return s_weaponsCount; }
    static bool isSubweapon() { return s_isSubweapon; }

    // The running manager's ironsighting mode; Press while there is none.
    static EIronsightingMode IronsightingMode(engine::Runtime& runtime);
    // The current weapon is no firearm (or there is none).
    static bool isMelee();
    // Orders are ignored while this holds.
    static bool bespoken();
    // The number of slots.
    static int size();

    // Input from the input manager's update.
    static void WeaponFire();
    static void WeaponReset();
    static void ReloadWeapon();
    static void SwitchFiremode();
    static void SwitchAmmotype();
    // The slot's other weapon behaviour on the same object, and back.
    static void SwitchToSubWeapon();
    // Throws the current weapon in front of the player as a pick-up and
    // brings in the lowest other available slot.
    static void DropCurrentWeapon();
    // Selection, refused while busy or while the current weapon is not ready.
    // Previous and next walk down or up from the current slot and wrap round.
    static void SelectPreviousWeapon();
    static void SelectNextWeapon();
    static void SelectWeaponByIndex(int index);

    // A weapon pick-up for slot `index`: false when the slot is held already
    // (the pick-up then offers its cartridges). A firearm is loaded with
    // ammoAmount (at most a magazine). With no weapon in hand it is brought
    // in; with the most counted weapons carried, a counted one replaces the
    // weapon in hand, which is dropped.
    static bool PickupWeapon(int index, bool isFArms, int ammoAmount);
    // Counts the available Standart slots; with none, a current slot that
    // is no longer available is given up. Refreshes the HUD.
    static void CalculateWeaponsCount();
    // Out of range: false.
    static bool WeaponIsAvailable(int index);
    static bool WeaponTypeIsStandart(int index);
    // The most counted weapons are carried.
    static bool crowded();

    // Refreshes the weapon panel's counts, icons and the crosshair's gap;
    // with updateAll also which crosshair parts show and whether the panel does.
    static void UpdateHud(bool updateAll);
    // Changes from a spent weapon to the first other available one.
    static void ChangeEmptyToFirstAvaliable();

    void Created() override;
    void Started() override;
    void Destroyed() override;

    static void Describe(engine::ClassBuilder<WeaponsManager>& c);

private:
    // The manager of the running scene (kept once found), or null.
    static WeaponsManager* m_Instance();
    // The first available slot other than the current one; -1 when there is none.
    int FirstAvailableOther() const;
    // Selects FirstAvailableOther(); false (index kept) when there is none.
    bool SelectFirstAvailable();
    // Drops slot `index` (a counted one in its place when it is not
    // counted; index below 0: the first counted one) and brings in newIndex
    // when it is 0 or more.
    void DropWeapon(int index, int newIndex);
    // The dropped weapon's body, thrown from in front of the camera.
    void ThrowDropout(const WeaponSlot& slot, int index);
    // The slot, or null when index is out of range.
    WeaponSlot* Slot(int index);
    // Selects `index` and starts the weapon change.
    void ChangeTo(int index);
    // Not busy and the current weapon is ready.
    static bool CanSelect();
    void CountWeapons();
    engine::Routine WeaponChange();
    static void RefreshCrosshairAndPanel();
    static void SetCurrent(WeaponBase* weapon);
    static void PlaySwitchSound(const engine::Ref<engine::AudioClip>& clip);
    // Not busy and a weapon selected.
    static bool CanTakeOrders();

    static inline engine::Ref<WeaponsManager> s_instance;
    static inline engine::Ref<engine::SceneObject> s_weaponGo;
    static inline engine::Ref<WeaponBase> s_weapon;
    static inline engine::Ref<Firearms> s_firearm;
    static inline int s_weaponIndex = -1;
    static inline int s_weaponsCount = 0;
    static inline bool s_isSubweapon = false;
    static inline engine::Ref<engine::AudioSource> s_audio;
    static const bool s_resetRegistered;
};

}  // namespace Tarrow
