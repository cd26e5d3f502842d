// Firearms: the WeaponBase of every gun. Beside the firing stages it keeps a
// magazine per projectile slot (each slot with its own loaded count and its
// own projectile template), reloads from the ammunition backpack on a timer,
// spreads its shots (several projectiles per shot for pellets), releases the
// projectiles and one spent shell per shot, and flashes its muzzle. Only the
// player's firearms count cartridges; a non-player character's fires
// without them. The weapon view lowers `dispersion` while zoomed.
#pragma once

#include <vector>

#include "engine/render/light.h"
#include "engine/render/particle_system.h"
#include "kit/weapons/weapon_base.h"

namespace Tarrow {

class Projectile;

struct ProjectileSlot {
    int ammoIndex = 0;                         // the ammunition type in the backpack
    int currentAmmo = 15;                      // cartridges loaded for this slot
    engine::Ref<Projectile> projectileObject;  // the template each shot copies

    static void Describe(engine::RecordBuilder<ProjectileSlot>& r);
};

class Firearms : public WeaponBase {
public:
    bool infiniteAmmo = false;
    int maxAmmo = 32;       // magazine size, the same for every slot
    float addDamage = 0;    // added to each released projectile's damage
    float addSpeed = 0;     // added to each released projectile's speed
    float dispersion = 50;  // spread, also the crosshair's gap on the HUD
    int projectilesPerShot = 1;
    engine::Ref<engine::AudioClip> emptySFX;
    engine::Ref<engine::AudioClip> reloadSFX;  // its length bounds the reload time
    float shelloutForce = 25;
    engine::Ref<engine::Transform> shellOuter;  // where and which way shells leave
    std::vector<ProjectileSlot> projectiles{1};

    ProjectileSlot& currentSlot() { return projectiles[m_projectileIndex]; }
    const ProjectileSlot& currentSlot() const { return projectiles[m_projectileIndex]; }
    bool isReloading() const { return m_isReloading; }
    bool isEmpty() const { return !infiniteAmmo && currentSlot().currentAmmo <= 0; }
    bool checkAmmo() const override { return infiniteAmmo || currentSlot().currentAmmo > 0; }

    void MuzzleToCameraPoint() override;
    // Starts a reload when there is room in the magazine and stock for it.
    virtual void StartReloading();
    // The next projectile slot; false with fewer than two.
    bool SwitchProjectileType();

    engine::Routine PlayVisualEffects();
    engine::Routine PlayReload();

    void Created() override;
    void Enabled() override;

    static void Describe(engine::ClassBuilder<Firearms>& c);

protected:
    void FirstStageShooting() override;
    void SecondStageShooting() override;
    void FinalStageShooting() override;

private:
    float ReloadTime() const;
    void ReleaseProjectile();
    static void ShowLoaded(int count);

    int m_projectileIndex = 0;
    bool m_isReloading = false;
    engine::Vec3 m_nativeOuterAngles{0};  // the muzzle's authored local angles
    engine::Ref<engine::ParticleSystem> m_shotParticle;
    engine::Ref<engine::Light> m_shotLight;
};

}  // namespace Tarrow
