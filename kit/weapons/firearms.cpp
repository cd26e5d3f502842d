/*
 * Fires a gun in three stages laid over those of WeaponBase: the first decides whether the
 * player's gun may fire, the second takes the cartridge and starts the flash, the last releases
 * projectiles and a shell and may begin a reload. They share the current slot's loaded count, so
 * the last stage sees the magazine as this shot left it. Reloading and the flash run as routines
 * over several frames, and m_isReloading holds off the player's shots and further reloads
 * meanwhile.
 */
#include "kit/weapons/firearms.h"

#include <algorithm>

#include "engine/core/runtime.h"
#include "kit/hud/hud_elements.h"
#include "kit/weapons/ammo_backpack.h"
#include "kit/weapons/projectile.h"
#include "kit/weapons/shell.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"

namespace Tarrow {

namespace {

// Wait of a dry fire before the manager is asked for another weapon.
constexpr float kDryFireWait = 0.75f;
// Reload time without a clip or a sound to measure it by.
constexpr float kDefaultReloadTime = 0.15f;
// The spread is drawn in 25ths of a degree; upwards and downwards it reaches further.
constexpr float kSpreadScale = 25;
constexpr float kPitchSpread = 1.2f;

}  // namespace

void ProjectileSlot::Describe(engine::RecordBuilder<ProjectileSlot>& r) {
    r.Name("ProjectileSlot");
    r.Field("ammoIndex", &ProjectileSlot::ammoIndex)
        .Field("currentAmmo", &ProjectileSlot::currentAmmo)
        .Field("projectileObject", &ProjectileSlot::projectileObject);
}

void Firearms::Describe(engine::ClassBuilder<Firearms>& c) {
    c.Inherit<WeaponBase>();
    c.Field("infiniteAmmo", &Firearms::infiniteAmmo)
        .Field("maxAmmo", &Firearms::maxAmmo, engine::FieldRule::AtLeast(0))
        .Field("addDamage", &Firearms::addDamage)
        .Field("addSpeed", &Firearms::addSpeed)
        .Field("dispersion", &Firearms::dispersion)
        .Field("projectilesPerShot", &Firearms::projectilesPerShot)
        .Field("emptySFX", &Firearms::emptySFX)
        .Field("reloadSFX", &Firearms::reloadSFX)
        .Field("shelloutForce", &Firearms::shelloutForce)
        .Field("shellOuter", &Firearms::shellOuter)
        .Field("projectiles", &Firearms::projectiles)
        .Validate([](const Firearms& f) -> std::string {
            return f.projectiles.empty() ? "projectiles needs at least one slot" : "";
        });
}
ENGINE_REGISTER_CLASS(Firearms);

void Firearms::Created() {
    WeaponBase::Created();
    if (projectiles.empty()) {
        GetRuntime().GetLog().Error("Projectile slots are not setup! Error in: " + GetObject().Name());
        // Gives currentSlot(), which has no bounds check, something to index. The added slot has
        // 15 cartridges but no projectile template, so FinalStageShooting logs an error instead of
        // releasing anything.
        projectiles.emplace_back();
    }
    m_projectileIndex = 0;
    m_shotParticle = GetComponentInChildren<engine::ParticleSystem>(true);
    if (engine::ParticleSystem* particle = m_shotParticle.Get()) {
        particle->playOnCreation = false;
        particle->looping = false;
    }
    m_shotLight = GetComponentInChildren<engine::Light>(true);
    if (engine::Light* light = m_shotLight.Get()) light->SetEnabled(false);
    // Taken before a shot turns the muzzle; ReleaseProjectile puts these angles back after each
    // projectile.
    if (const engine::Transform* muzzle = projectileOuter.Get())
        m_nativeOuterAngles = muzzle->LocalEulerAngles();
}

void Firearms::Enabled() {
    WeaponBase::Enabled();
    // PlayReload clears this only at its very end, so a reload that never got there would
    // otherwise block the player's shots and later reloads.
    m_isReloading = false;
}

// Only the player's gun is checked for cartridges and a running reload; a non-player character's
// goes straight to the second stage. An empty gun doesn't fire: with stock in the backpack the
// pull asks for a reload, without it the empty sound plays and the dry-fire wait begins.
void Firearms::FirstStageShooting() {
    const ICharacter* character = owner();
    if (!character) return;
    if (character->isPlayer()) {
        if (isEmpty()) {
            if (AmmoBackpack::IsEmpty(currentSlot().ammoIndex)) {
                PlayOnce(emptySFX);
                StartRoutine(FireRate(kDryFireWait));
            } else {
                StartReloading();
            }
            return;
        }
        if (m_isReloading) return;
        WeaponBase::FirstStageShooting();
    } else if (character->isNPC()) {
        SecondStageShooting();
    }
}

void Firearms::SecondStageShooting() {
    if (ownerIsPlayer()) {
        if (!infiniteAmmo) --currentSlot().currentAmmo;
        ShowLoaded(currentSlot().currentAmmo);
    }
    if (m_shotParticle && m_shotLight) StartRoutine(PlayVisualEffects());
    WeaponBase::SecondStageShooting();
}

void Firearms::FinalStageShooting() {
    if (!currentSlot().projectileObject) {
        GetRuntime().GetLog().Error("ERROR: Projectile is not setup! Error in: " + GetObject().Name());
    } else {
        if (projectilesPerShot < 2) {
            ReleaseProjectile();
        } else {
            for (int i = 0; i < projectilesPerShot; ++i) {
                // ReleaseProjectile returns the muzzle to its authored angles, so each pellet is
                // aimed again and draws a spread of its own; without this call the second pellet
                // would leave along the authored angles.
                MuzzleToCameraPoint();
                ReleaseProjectile();
            }
        }
        Shell::SpawnFromWeapon(*this);
    }
    WeaponBase::FinalStageShooting();
    // SecondStageShooting has already taken this shot's cartridge, so firing the last one reloads
    // without another pull.
    if (ownerIsPlayer() && isEmpty() && !AmmoBackpack::IsEmpty(currentSlot().ammoIndex)) StartReloading();
}

// Each release leaves along the aimed and spread muzzle, which then returns to its authored angles.
void Firearms::ReleaseProjectile() {
    Projectile::SpawnFromWeapon(*this);
    if (engine::Transform* muzzle = projectileOuter.Get()) muzzle->SetLocalEulerAngles(m_nativeOuterAngles);
}

// Adds random spread to the base's aim. With dispersion 50, yaw is drawn between -50 and 50 and
// pitch between -60 and 60; divided by 25, that is up to 2 degrees sideways and 2.4 up or down.
void Firearms::MuzzleToCameraPoint() {
    WeaponBase::MuzzleToCameraPoint();
    engine::Random& random = GetRuntime().GetRandom();
    const float yaw = random.Range(-dispersion, dispersion);
    const float pitch = random.Range(-kPitchSpread * dispersion, kPitchSpread * dispersion);
    if (engine::Transform* muzzle = projectileOuter.Get())
        muzzle->Rotate(engine::Vec3(pitch / kSpreadScale, yaw / kSpreadScale, 0), engine::Space::Self);
}

engine::Routine Firearms::PlayVisualEffects() {
    engine::ParticleSystem* particle = m_shotParticle.Get();
    engine::Light* light = m_shotLight.Get();
    if (!particle || !light) co_return;
    particle->Stop();
    particle->Play();
    light->SetEnabled(true);
    const float lifetime = particle->startLifetime;
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    while (elapsed < lifetime) {
        // The starting frame's time counts too: with a lifetime of 0.05 and frames of 0.02 the
        // light goes off after three waits, and with a lifetime of 0 at once.
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }
    if (engine::Light* still = m_shotLight.Get()) still->SetEnabled(false);
}

void Firearms::StartReloading() {
    if (!m_isReloading && currentSlot().currentAmmo < maxAmmo &&
        !AmmoBackpack::IsEmpty(currentSlot().ammoIndex))
        StartRoutine(PlayReload());
}

float Firearms::ReloadTime() const {
    const FirstPersonWeaponSway* view = fpWeaponSway.Get();
    const engine::AnimationClip* clip = view ? view->reloadClip.Get() : nullptr;
    const engine::AudioClip* sound = reloadSFX.Get();
    // The shorter one counts: a 2 second clip with a 1.5 second sound gives 1.5.
    if (clip && sound) return std::min(clip->length, sound->length);
    if (clip) return clip->length;
    if (sound) return sound->length;
    return kDefaultReloadTime;
}

engine::Routine Firearms::PlayReload() {
    m_isReloading = true;
    singleShotReady = true;
    FirstPersonWeaponSway::IronsightUnzoom();
    // The zoom must have ended and any running clip played out before the reload's own animation
    // starts.
    while (FirstPersonWeaponSway::ironsightZooming() || FirstPersonWeaponSway::isPlaying())
        co_await engine::NextFrame{};

    const float reloadTime = ReloadTime();
    if (FirstPersonWeaponSway* view = fpWeaponSway.Get()) view->PlayReloadAnimation();
    PlayOnce(reloadSFX);
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    while (elapsed < reloadTime) {
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }

    // Slot and stock are read after the last wait, so the sums use the counts of this moment. With
    // maxAmmo 32, 5 loaded and 100 in stock, need is 27, giving 32 loaded and 73 left; with 20 in
    // stock, 25 end up loaded and left stops at 0.
    ProjectileSlot& slot = currentSlot();
    const int need = std::max(0, maxAmmo - slot.currentAmmo);
    const int stock = AmmoBackpack::GetCurrentAmmo(slot.ammoIndex);
    slot.currentAmmo += std::min(std::max(0, stock), need);
    const int left = std::max(0, stock - need);
    AmmoBackpack::SetCurrentAmmo(slot.ammoIndex, left);
    if (const HudElements* hud = HudElements::Instance()) {
        hud->weaponInformer.UpdateCurrentAmmoInfo(slot.currentAmmo);
        hud->weaponInformer.UpdateAllAmmoInfo(left);
    }
    m_isReloading = false;
}

bool Firearms::SwitchProjectileType() {
    if (projectiles.size() < 2) return false;
    // The remainder wraps past the end: with three slots, 2 goes back to 0.
    m_projectileIndex = (m_projectileIndex + 1) % static_cast<int>(projectiles.size());
    WeaponsManager::UpdateHud(false);
    return true;
}

void Firearms::ShowLoaded(int count) {
    if (const HudElements* hud = HudElements::Instance()) hud->weaponInformer.UpdateCurrentAmmoInfo(count);
}

}  // namespace Tarrow
