/*
 * Turns trigger pulls into timed shots and keeps the state that decides whether the next pull
 * counts. StartShooting passes only while m_weaponReady is set; the stages then play and release
 * the shot while the FireRate routine holds the weapon back and afterwards continues a burst
 * through the second stage. Non-automatic modes are also held by singleShotReady, which
 * WeaponReset restores once shotsNumber is back at zero. Started has to find the owner first,
 * since aiming, camera shake and bursts depend on ownerIsPlayer.
 */
#include "kit/weapons/weapon_base.h"

#include <glm/geometric.hpp>

#include "engine/core/runtime.h"
#include "kit/utils/audio.h"
#include "kit/weapons/weapons_manager.h"
#include "kit/weaponview/first_person_weapon_sway.h"
#include "kit/weaponview/player_camera.h"

namespace Tarrow {

namespace {

// Where the muzzle aims when the camera's ray finds nothing beyond it.
constexpr float kAimDistance = 25;

}  // namespace

void WeaponBase::Describe(engine::ClassBuilder<WeaponBase>& c) {
    // SecondStageShooting divides 60 by rateOfFire, hence the rule that it stays above zero.
    c.Field("hitMask", &WeaponBase::hitMask)
        .Field("firingModes", &WeaponBase::firingModes)
        .Field("rateOfFire", &WeaponBase::rateOfFire, engine::FieldRule::Above(0))
        .Field("shotSFX", &WeaponBase::shotSFX)
        .Field("shotDelay", &WeaponBase::shotDelay)
        .Field("minCameraShake", &WeaponBase::minCameraShake)
        .Field("maxCameraShake", &WeaponBase::maxCameraShake)
        .Field("projectileOuter", &WeaponBase::projectileOuter);
}

bool WeaponBase::ownerIsPlayer() const {
    const ICharacter* character = owner();
    return character && character->isPlayer();
}

void WeaponBase::Created() {
    if (!projectileOuter)
        GetRuntime().GetLog().Error("Projectile Outer is not setup! Erron in: " + GetObject().Name());
    m_weaponReady = true;
}

void WeaponBase::Started() {
    m_owner = FindInParent<ICharacter>(GetObject());
    ICharacter* character = owner();
    if (!character) {
        GetRuntime().GetLog().Error("Weapon Owner is not found! Error in: " + GetObject().Name());
        return;
    }
    if (character->isPlayer()) {
        m_Audio = GetComponentInParent<engine::AudioSource>();
        fpWeaponSway = GetComponentInChildren<FirstPersonWeaponSway>(true);
        // With an empty list the mode keeps its default, Automatic.
        if (!firingModes.empty()) {
            m_firingModeIndex = 0;
            m_firingMode = firingModes[0];
        }
    } else if (character->isNPC()) {
        m_firingMode = EFiringMode::Automatic;
        m_Audio = GetComponentInChildren<engine::AudioSource>(true);
        if (!m_Audio) {
            // The character's own voice serves as it is.
            if (engine::AudioSource* voice = character->m_Audio()) {
                // Returning here skips SetupForSFX below, which would otherwise change the
                // settings of the character's voice.
                m_Audio = voice;
                return;
            }
            GetRuntime().GetLog().Warning("AudioSource is not found! Warning in " + GetObject().Name());
            m_Audio = GetObject().AddComponent<engine::AudioSource>();
        }
    }
    if (engine::AudioSource* source = m_Audio.Get()) Utils::Audio::SetupForSFX(*source);
}

void WeaponBase::Enabled() {
    // Clears a not-ready state left by an earlier fire-rate wait, so a weapon that is enabled
    // again can fire at once.
    m_weaponReady = true;
}

void WeaponBase::StartShooting() {
    if (!m_weaponReady) return;
    if (projectileOuter) {
        FirstStageShooting();
    } else {
        GetRuntime().GetLog().Error("Projectile Outer is not setup! Erron in: " + GetObject().Name());
    }
}

void WeaponBase::FirstStageShooting() {
    if (m_firingMode == EFiringMode::Automatic) {
        SecondStageShooting();
    } else if (singleShotReady) {
        singleShotReady = false;
        // The mode's numeric value is its shot count, and the first shot is fired right here: a
        // mode of value 3 leaves 2 for FireRate.
        shotsNumber = static_cast<uint8_t>(static_cast<int>(m_firingMode) - 1);
        SecondStageShooting();
    }
}

void WeaponBase::SecondStageShooting() {
    PlayOnce(shotSFX);
    if (ownerIsPlayer())
        if (FirstPersonWeaponSway* view = fpWeaponSway.Get()) view->PlayFireAnimation();
    // The aim is taken before any shotDelay, so a delayed release keeps the direction set at the
    // trigger pull unless something else turns the muzzle.
    MuzzleToCameraPoint();
    if (shotDelay > 0 && m_firingMode == EFiringMode::Single) {
        StartRoutine(ShotWithDelay());
    } else {
        FinalStageShooting();
    }
    // The wait runs alongside ShotWithDelay, not after it. At the default 250 shots a minute it
    // lasts 60 / 250 = 0.24 s from the trigger.
    StartRoutine(FireRate(60 / rateOfFire));
}

void WeaponBase::FinalStageShooting() {
    if (ownerIsPlayer())
        PlayerCamera::ShakeOneShot(GetRuntime().GetRandom().Range(minCameraShake, maxCameraShake));
}

engine::Routine WeaponBase::FireRate(float rateTime) {
    m_weaponReady = false;
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    while (elapsed < rateTime) {
        co_await engine::NextFrame{};
        elapsed += time.frameDelta;
    }
    m_weaponReady = true;
    if (!ownerIsPlayer()) co_return;
    // The shot fired here starts its own FireRate, so a burst is a chain of routines, each taking
    // one off shotsNumber until it reaches 0.
    if (checkAmmo() && shotsNumber != 0) {
        SecondStageShooting();
        --shotsNumber;
    }
    // The ammunition is asked about again because the shot above may have changed the answer.
    if (!checkAmmo()) WeaponsManager::ChangeEmptyToFirstAvaliable();
}

engine::Routine WeaponBase::ShotWithDelay() {
    const engine::Time& time = GetRuntime().GetTime();
    float elapsed = 0;
    while (elapsed < shotDelay) {
        elapsed += time.frameDelta;
        co_await engine::NextFrame{};
    }
    FinalStageShooting();
}

void WeaponBase::MuzzleToCameraPoint() {
    if (!ownerIsPlayer()) return;
    engine::Transform* muzzle = projectileOuter.Get();
    PlayerCamera::UpdateHit();
    const engine::Transform* camera = PlayerCamera::m_Transform();
    if (!muzzle || !camera) return;
    const engine::Vec3 eye = camera->Position();
    const engine::RayHit hit = PlayerCamera::hitInfo();
    // A hit nearer to the eye than the muzzle would turn the muzzle back towards the player. With
    // the muzzle 0.8 m from the eye and a wall at 0.5 m, it aims 25 m ahead of the camera instead.
    if (PlayerCamera::isHitted() && glm::distance(muzzle->Position(), eye) < glm::distance(hit.point, eye)) {
        muzzle->LookAt(hit.point);
    } else {
        muzzle->LookAt(eye + camera->Forward() * kAimDistance);
    }
}

bool WeaponBase::SwitchShootingMode() {
    // This also keeps the modulo below from dividing by zero on an empty list. With three modes,
    // index 2 wraps round to 0.
    if (firingModes.size() < 2) return false;
    m_firingModeIndex = (m_firingModeIndex + 1) % static_cast<int>(firingModes.size());
    m_firingMode = firingModes[static_cast<size_t>(m_firingModeIndex)];
    WeaponsManager::UpdateHud(false);
    return true;
}

void WeaponBase::WeaponReset() {
    // Letting go in mid-burst changes nothing, as shotsNumber is not yet 0, so a new pull cannot
    // restart the count.
    if (!singleShotReady && shotsNumber == 0) singleShotReady = true;
}

void WeaponBase::PlayOnce(const engine::Ref<engine::AudioClip>& clip) {
    engine::AudioSource* source = m_Audio.Get();
    if (!source) return;
    source->pitch = GetRuntime().GetTime().timeScale;
    if (clip) source->PlayOnce(clip);
}

}  // namespace Tarrow
